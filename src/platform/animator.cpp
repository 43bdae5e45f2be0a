/*
 * Turns elapsed time into a frame index and hands that frame's sprite to the object's
 * SpriteRenderer. play resets the time and update adds to it; both end in show, which takes the
 * frame from currentSprite. The current clip is held as an index into clips_, negative until one
 * is started.
 */
#include "platform/animator.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/sprite_renderer.hpp"

namespace qp {

namespace {

// Frame times are sums of float frame durations; without this slack a frame due exactly now
// could show a frame late.
constexpr double kFrameSlack = 1e-4;

// currentClip and currentSprite return references, so their empty answer must outlive the call.
const std::string kNothing;

}  // namespace

void Animator::addClip(AnimationClip clip) {
    // Written as a negation so that a NaN rate is refused too. A clip that passes has a frame to
    // index and a rate that length() can divide by.
    if (clip.frames.empty() || !(clip.frameRate > 0)) {
        log::error("animation \"{}\" on \"{}\" needs frames and a positive frame rate", clip.name,
                   gameObject().name());
        return;
    }
    if (defaultClip_.empty()) defaultClip_ = clip.name;
    auto same = std::find_if(clips_.begin(), clips_.end(),
                             [&](const AnimationClip& c) { return c.name == clip.name; });
    // Replacing in place keeps current_ on the clip of the same name.
    if (same != clips_.end()) {
        *same = std::move(clip);
    } else {
        clips_.push_back(std::move(clip));
    }
}

void Animator::setDefaultClip(std::string_view name) {
    if (!find(name)) {
        log::error("animator on \"{}\" has no clip \"{}\" to make its default", gameObject().name(),
                   name);
        return;
    }
    defaultClip_ = std::string(name);
}

const AnimationClip* Animator::find(std::string_view name) const {
    auto it = std::find_if(clips_.begin(), clips_.end(),
                           [&](const AnimationClip& c) { return c.name == name; });
    return it == clips_.end() ? nullptr : &*it;
}

bool Animator::play(std::string_view name) {
    const AnimationClip* clip = find(name);
    if (!clip) {
        log::warn("animator on \"{}\" has no clip \"{}\"", gameObject().name(), name);
        return false;
    }
    // An index stays valid when addClip grows the vector and moves its elements; a pointer would
    // not.
    current_ = static_cast<int>(clip - clips_.data());
    elapsed_ = 0;
    playing_ = true;
    show();
    return true;
}

const std::string& Animator::currentClip() const {
    return current_ < 0 ? kNothing : clips_[static_cast<std::size_t>(current_)].name;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    const AnimationClip& clip = clips_[static_cast<std::size_t>(current_)];
    const double t = elapsed_ / clip.length();
    return static_cast<float>(clip.loop ? t : std::min(t, 1.0));
}

const std::string& Animator::currentSprite() const {
    if (current_ < 0) return kNothing;
    const AnimationClip& clip = clips_[static_cast<std::size_t>(current_)];
    const auto count = static_cast<long long>(clip.frames.size());
    // At 12 frames a second, 0.25 s gives frame 3. With only three frames, a loop wraps that to 0
    // and a single run stays on 2.
    auto frame = static_cast<long long>(std::floor(elapsed_ * clip.frameRate + kFrameSlack));
    frame = clip.loop ? frame % count : std::min(frame, count - 1);
    return clip.frames[static_cast<std::size_t>(frame)];
}

void Animator::onEnable() {
    if (!defaultClip_.empty()) play(defaultClip_);
}

void Animator::update() {
    if (!playing_) return;
    elapsed_ += static_cast<double>(engine().clock().deltaTime) * speed_;
    const AnimationClip& clip = clips_[static_cast<std::size_t>(current_)];
    if (!clip.loop && elapsed_ >= clip.length() - kFrameSlack) {
        // Pinned to the end, so normalizedTime reads 1 and currentSprite clamps to the last frame.
        elapsed_ = clip.length();
        playing_ = false;
    }
    show();
}

void Animator::show() {
    // Looked up on first use and kept; while there is no renderer, each call looks again.
    if (!target_) target_ = gameObject().getComponent<SpriteRenderer>();
    if (SpriteRenderer* renderer = target_.get()) renderer->setSprite(currentSprite());
}

}  // namespace qp
