#pragma once

#include <string>
#include <string_view>

#include "platform/audio_system.hpp"
#include "platform/behaviour.hpp"

namespace qp {

// A sound player on a scene object: its own clip (which play() restarts) and any number of
// clips played once over it. It plays only while it is active and enabled.
class AudioSource : public Cloneable<AudioSource, Behaviour> {
  public:
    AudioSource() = default;
    explicit AudioSource(std::string clip) : clip_(std::move(clip)) {}
    // A copy plays nothing until it is told to (or plays on awake).
    AudioSource(const AudioSource& other);

    const std::string& clip() const { return clip_; }
    void setClip(std::string clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = volume; }
    // Off unless asked for: most sources (button clicks) wait to be played.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the source's own clip from the beginning, ending what it played before.
    void play();
    // Plays `clip` once at the source's volume times `volumeScale`, leaving its own clip alone.
    void playOneShot(std::string_view clip, float volumeScale = 1);
    void stop();
    // Whether the source's own clip is still sounding.
    bool isPlaying() const;

    void onEnable() override;
    // A loop ends with its source; a short clip is let finish, since a button's click is often
    // played by the very press that hides the button.
    void onDisable() override;

  private:
    bool canPlay(std::string_view clip) const;

    std::string clip_;
    bool loop_ = false;
    float volume_ = 1;
    bool playOnAwake_ = false;
    VoiceId voice_ = 0;
    bool voiceLoops_ = false;
};

}  // namespace qp
