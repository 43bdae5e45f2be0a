/*
 * Plays sounds for a scene object through the engine's audio system, keeping the voice of its own
 * clip in voice_. Both ways of playing pass canPlay first; a one-shot's voice is not kept, so stop
 * and isPlaying do not reach it.
 */
#include "platform/audio_source.hpp"

#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"

namespace qp {

// The voice is left out, so a copy can neither stop nor report the original's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable(other),
      clip_(other.clip_),
      loop_(other.loop_),
      volume_(other.volume_),
      playOnAwake_(other.playOnAwake_) {}

bool AudioSource::canPlay(std::string_view clip) const {
    if (clip.empty()) {
        log::warn("the audio source on \"{}\" was asked to play without a clip",
                  gameObject().name());
        return false;
    }
    if (!isActiveAndEnabled()) {
        log::warn("the audio source on \"{}\" cannot play \"{}\" while it is off",
                  gameObject().name(), clip);
        return false;
    }
    return true;
}

void AudioSource::play() {
    if (!canPlay(clip_)) return;
    stop();
    voice_ = engine().audio().play(clip_, volume_, loop_);
    // Kept apart from loop_, which setLoop may change before onDisable asks how this voice was
    // started.
    voiceLoops_ = loop_;
}

void AudioSource::playOneShot(std::string_view clip, float volumeScale) {
    if (canPlay(clip)) engine().audio().play(clip, volume_ * volumeScale, false);
}

void AudioSource::stop() {
    engine().audio().stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    return engine().audio().isPlaying(voice_);
}

void AudioSource::onEnable() {
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    if (voiceLoops_) stop();
}

}  // namespace qp
