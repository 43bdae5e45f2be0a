#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace qp {

class SpriteRenderer;

// A named run of sprite frames shown at a fixed rate.
struct AnimationClip {
    std::string name;
    std::vector<std::string> frames;
    float frameRate = 12;  // frames per second
    bool loop = false;

    float length() const { return static_cast<float>(frames.size()) / frameRate; }
};

// Plays sprite clips on the sprite renderer of its object. Enabling it starts its default clip
// from the first frame (a bubble's pop plays when the bubble's animator is switched on); it
// advances with game time, so a pause holds it. A clip that does not loop stops on its last
// frame.
class Animator : public Cloneable<Animator, Behaviour> {
  public:
    // A clip without frames or with a rate that is not positive is logged and not added; one
    // with the name of a clip already there replaces it. The first clip added is the default.
    void addClip(AnimationClip clip);
    void setDefaultClip(std::string_view name);
    const std::string& defaultClip() const { return defaultClip_; }

    // Starts the named clip from its first frame; an unknown name is logged and changes nothing.
    bool play(std::string_view name);
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    // The clip last started, or empty.
    const std::string& currentClip() const;
    // The part of the current clip played: 0 at its start, 1 at its end; a looping clip goes on
    // counting, so 2.5 is halfway through its third round.
    float normalizedTime() const;
    // The frame showing now, or empty before any clip was started.
    const std::string& currentSprite() const;
    float speed() const { return speed_; }
    // Clips play forwards only: a negative speed holds the frame.
    void setSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }

    void onEnable() override;
    void update() override;

  private:
    const AnimationClip* find(std::string_view name) const;
    void show();

    std::vector<AnimationClip> clips_;
    std::string defaultClip_;
    int current_ = -1;
    double elapsed_ = 0;
    bool playing_ = false;
    float speed_ = 1;
    Ref<SpriteRenderer> target_;
};

}  // namespace qp
