/*
 * Bounds the volumes, then stores the options and calls the listeners only if something differs.
 */
#include "platform/player_options.hpp"

#include <algorithm>
#include <cmath>

namespace qp {

namespace {

float heldVolume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

void PlayerOptionsService::set(PlayerOptions options) {
    // Done before the comparison: 1.5 over a stored 1 counts as no change, and NaN becomes 1.
    options.musicVolume = heldVolume(options.musicVolume);
    options.effectsVolume = heldVolume(options.effectsVolume);
    if (options == options_) return;
    options_ = options;
    for (const Listener& listener : listeners_) listener(options_);
}

}  // namespace qp
