/*
 * Keeps a wobble going by having two squashes call each other by name. Each one lasts 0.1 s, so a
 * full wide and tall round takes 0.2 s.
 */
#include "effects/jelly_effect.hpp"

#include "effects/decoration_tweens.hpp"

namespace qp {
namespace {

constexpr float kSquashSeconds = 0.1f;
constexpr Vec2 kWide{1.1f, 1.0f};
constexpr Vec2 kTall{1.0f, 1.1f};

}  // namespace

void JellyEffect::start() {
    squashWide();
}

void JellyEffect::squashWide() {
    startSquash(*this, kWide, kSquashSeconds, "bht2");
}

void JellyEffect::squashTall() {
    startSquash(*this, kTall, kSquashSeconds, "bht");
}

// The names cross over: squashWide() asks for "bht2", which is the tall squash, and squashTall()
// asks for "bht".
const CallTable& JellyEffect::callTable() const {
    static const CallTable table =
        CallTable{}.add("bht", &JellyEffect::squashWide).add("bht2", &JellyEffect::squashTall);
    return table;
}

}  // namespace qp
