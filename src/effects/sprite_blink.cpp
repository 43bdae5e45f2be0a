#include "effects/sprite_blink.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/player_options.hpp"
#include "platform/random.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/ui_image.hpp"

namespace qp {
namespace {

constexpr Color kHidden{1, 1, 1, 0};
constexpr Color kShown{1, 1, 1, 1};
constexpr float kLongestSpell = 1;

}  // namespace

void SpriteBlink::start() {
    startRoutine(blinkEffect());
}

// With reduced motion the sparkle stays lit; its timing goes on the same, so the random draws
// of the rest of the game do not change.
Routine SpriteBlink::blinkEffect() {
    if (!paint(engine().options().get().reducedMotion ? kShown : kHidden)) co_return;
    time = engine().effectsRandom().range(0, kLongestSpell);
    co_await waitSeconds(time);
    if (!paint(kShown)) co_return;
    time = engine().effectsRandom().range(0, kLongestSpell);
    co_await waitSeconds(time);
    startRoutine(blinkEffect());
}

// A menu's sparkles are UI images, a world's are sprite renderers: either blinks.
bool SpriteBlink::paint(Color color) {
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) {
        sprite->setColor(color);
        return true;
    }
    if (auto* image = gameObject().getComponent<UiImage>()) {
        image->setColor(color);
        return true;
    }
    log::warn("\"{}\" has no sprite to blink; its blinking stops", gameObject().name());
    return false;
}

}  // namespace qp
