#include <cstdint>
#include <string>

#include "app/dump.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

// A round with two shots: the same seed and the same input must give the same state.
constexpr const char* kRound =
    "wait 1.5\npress play\npress Time_GameMode\npress ForTime30\nwait 2.5\n"
    "pointer-down 120 250\npointer-move 110 240\npointer-up\nwait 2\n"
    "pointer-down 100 300\npointer-move 95 320\npointer-up\nwait 3\n";

std::uint64_t fnv1a(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

class DeterminismTest : public test::SessionTest {
  protected:
    std::string playAndDump() {
        play(kRound);
        std::string dump = app::dumpState(engine()).dump();
        endSession();
        return dump;
    }
};

TEST_F(DeterminismTest, TheSameSeedAndScriptGiveTheSameDump) {
    const std::string first = playAndDump();
    const std::string second = playAndDump();
    EXPECT_EQ(first, second);
}

// The recorded value changes whenever the simulation behaves differently: a change that is
// meant records the new value here, one that is not is caught.
TEST_F(DeterminismTest, AScriptedRoundEndsInTheRecordedState) {
    EXPECT_EQ(fnv1a(playAndDump()), 10382173578055887050ull);
}

}  // namespace
}  // namespace qp
