#pragma once

#include <cstdint>
#include <string>

namespace qp {

// Which round begins: the game names its modes ("candy", "time", "classic") and the level or
// the challenge's seconds; the engine only passes it on.
struct RoundStart {
    std::string mode;
    int level = 0;

    bool operator==(const RoundStart&) const = default;
};

// Hears where rounds begin and end, each at the end of the tick it happened in, when that
// tick's input has been taken in and its store writes made.
class RoundWatcher {
  public:
    virtual ~RoundWatcher() = default;
    virtual void roundBegan(const RoundStart& start, std::uint32_t seed) = 0;
    virtual void roundEnded(const RoundStart& start) = 0;
};

}  // namespace qp
