#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qp {

class Engine;
struct Clock;

// A sound being played; 0 is "none".
using VoiceId = std::uint64_t;

struct VoiceRequest {
    std::string clip;
    std::filesystem::path file;
    float volume = 1;  // already scaled by the listener volume
    bool loop = false;
};

// What actually makes sound. The audio system decides what plays at which volume; a backend
// only carries it out.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    // 0 when the sound could not be started.
    virtual VoiceId start(const VoiceRequest& request) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
};

struct PlayedSound {
    std::string clip;
    float volume = 1;  // as heard: the listener volume included
    bool loop = false;
    double realTime = 0;  // when it started
};

// Plays nothing and remembers what it was asked to play: the backend of headless runs and tests.
// A voice lasts as long as its clip would (read from the Ogg file), in real time; a loop until
// stopped.
class SilentAudio : public AudioBackend {
  public:
    explicit SilentAudio(const Clock& clock) : clock_(clock) {}

    VoiceId start(const VoiceRequest& request) override;
    void stop(VoiceId voice) override { voices_.erase(voice); }
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;

    // The sounds started, in order: every one of a test's, the latest few thousand of a long
    // autoplayed run, so that thousands of rounds do not keep every pop in memory.
    const std::vector<PlayedSound>& played() const { return played_; }
    static constexpr std::size_t kHistoryLimit = 4096;
    // What is sounding now, in the order it started, each at the volume it is heard at now.
    std::vector<PlayedSound> sounding() const;

  private:
    struct Voice {
        double ends;
        PlayedSound sound;
    };
    double clipSeconds(const std::filesystem::path& file);

    const Clock& clock_;
    VoiceId last_ = 0;
    std::map<VoiceId, Voice> voices_;
    std::map<std::filesystem::path, double> lengths_;
    std::vector<PlayedSound> played_;
};

// The game's sound: clips by name from the sounds folder, each at its own volume times the
// listener volume. Setting the listener volume to 0 mutes everything, including what is
// already playing.
class AudioSystem {
  public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Loops playing on the old backend (the music) go on, from their start, on the new one;
    // other sounds still playing are forgotten with it. The game can so start before its
    // sound device is open.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }

    float listenerVolume() const { return listener_; }
    // Held to 0..1.
    void setListenerVolume(float volume);
    // The player's volumes, held to 0..1: the looping tune is the music, every other sound an
    // effect. Each scales what is heard on top of the listener volume.
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);

    // Starts a clip at `volume` (held to 0..1) times the listener volume. A clip with no sound
    // file is logged once and not played: the result is then 0.
    VoiceId play(std::string_view clip, float volume, bool loop);
    void stop(VoiceId voice);
    bool isPlaying(VoiceId voice) const;

  private:
    bool clipExists(const std::string& clip, const std::filesystem::path& file);
    // A voice as the game knows it; the backend knows it by its own id.
    struct Live {
        VoiceId onBackend;
        float own;
        bool music;
        std::string clip;
        std::filesystem::path file;
    };
    float heard(const Live& voice) const;
    void reapplyVolumes();
    void forgetFinished();

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    float listener_ = 1;
    float music_ = 1;
    float effects_ = 1;
    VoiceId lastVoice_ = 0;
    std::unordered_map<VoiceId, Live> live_;
    std::map<std::string, bool, std::less<>> known_;
};

}  // namespace qp
