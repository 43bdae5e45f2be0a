#include "effects/jelly_effect.hpp"

#include "effects/decoration_tweens.hpp"

namespace qp {
namespace {

constexpr float kSquashSeconds = 0.1f;
constexpr Vec2 kWide{1.1f, 1.0f};
constexpr Vec2 kTall{1.0f, 1.1f};

}  // namespace

void jelly_effect::start() {
    bht();
}

void jelly_effect::bht() {
    startSquash(*this, kWide, kSquashSeconds, "bht2");
}

void jelly_effect::bht2() {
    startSquash(*this, kTall, kSquashSeconds, "bht");
}

const CallTable& jelly_effect::callTable() const {
    static const CallTable table =
        CallTable{}.add("bht", &jelly_effect::bht).add("bht2", &jelly_effect::bht2);
    return table;
}

}  // namespace qp
