#include "effects/jelly_effect.hpp"

#include "effects/decoration_tweens.hpp"

namespace qp {
namespace {

constexpr float kSquashSeconds = 0.1f;
constexpr Vec2 kWide{1.1f, 1.0f};
constexpr Vec2 kTall{1.0f, 1.1f};

}  // namespace

void jelly_effect::start() {
    squashWide();
}

void jelly_effect::squashWide() {
    startSquash(*this, kWide, kSquashSeconds, "bht2");
}

void jelly_effect::squashTall() {
    startSquash(*this, kTall, kSquashSeconds, "bht");
}

const CallTable& jelly_effect::callTable() const {
    static const CallTable table =
        CallTable{}.add("bht", &jelly_effect::squashWide).add("bht2", &jelly_effect::squashTall);
    return table;
}

}  // namespace qp
