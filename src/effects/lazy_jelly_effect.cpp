/*
 * Runs an endless wobble in which the wide and the tall squash take turns by calling each other by
 * name. Its lengths come from effectsRandom(), where jelly_effect2 draws from random().
 */
#include "effects/lazy_jelly_effect.hpp"

#include "effects/decoration_tweens.hpp"
#include "platform/engine.hpp"
#include "platform/random.hpp"

namespace qp {
namespace {

constexpr float kFirstWideningSeconds = 1.3f;
constexpr Vec2 kWide{1.16f, 1.0f};
constexpr Vec2 kTall{1.0f, 1.1f};

}  // namespace

void LazyJellyEffect::start() {
    // The first widening has a fixed length and goes on to the tall squash, as every later wide
    // one does.
    startSquash(*this, kWide, kFirstWideningSeconds, "bht2");
}

void LazyJellyEffect::squashWide() {
    startSquash(*this, kWide, engine().effectsRandom().range(0.6f, 1.0f), "bht2");
}

void LazyJellyEffect::squashTall() {
    startSquash(*this, kTall, engine().effectsRandom().range(0.1f, 0.5f), "bht");
}

// Renaming a key here means renaming it in the startSquash() calls too, or the wobble stops after
// one squash.
const CallTable& LazyJellyEffect::callTable() const {
    static const CallTable table = CallTable{}
                                       .add("bht", &LazyJellyEffect::squashWide)
                                       .add("bht2", &LazyJellyEffect::squashTall);
    return table;
}

}  // namespace qp
