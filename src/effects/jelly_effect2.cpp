/*
 * Runs an endless wobble in which each squash names the other as its successor. The lengths are
 * drawn anew for every squash after the first, so the rhythm does not repeat evenly.
 */
#include "effects/jelly_effect2.hpp"

#include "effects/decoration_tweens.hpp"
#include "platform/engine.hpp"
#include "platform/random.hpp"

namespace qp {
namespace {

constexpr float kFirstWideningSeconds = 1.3f;
constexpr Vec2 kWide{1.16f, 1.0f};
constexpr Vec2 kTall{1.0f, 1.1f};

}  // namespace

void jelly_effect2::start() {
    startSquash(*this, kWide, kFirstWideningSeconds, "bht2");
}

void jelly_effect2::bht() {
    startSquash(*this, kWide, engine().random().range(0.6f, 1.0f), "bht2");
}

void jelly_effect2::bht2() {
    startSquash(*this, kTall, engine().random().range(0.1f, 0.5f), "bht");
}

// Both names must stay in step with the strings passed to startSquash(), since the chain continues
// only through this table.
const CallTable& jelly_effect2::callTable() const {
    static const CallTable table =
        CallTable{}.add("bht", &jelly_effect2::bht).add("bht2", &jelly_effect2::bht2);
    return table;
}

}  // namespace qp
