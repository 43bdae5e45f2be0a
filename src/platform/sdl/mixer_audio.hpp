#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio_system.hpp"

namespace qp {

// Plays voices on SDL_mixer's device, open for as long as this lives.
// A voice's volume is all there is to it: the audio system has already multiplied in the
// listener's, so the mixer's master volume stays full.
class MixerAudio : public AudioBackend {
  public:
    // Null (logged) when there is no device to play on.
    static std::unique_ptr<MixerAudio> open();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    VoiceId start(const VoiceRequest& request) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    bool isPlaying(VoiceId voice) const override;

  private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    struct MusicDeleter {
        void operator()(Mix_Music* m) const;
    };
    static constexpr int kMusic = -1;

    MixerAudio();

    VoiceId startClip(const VoiceRequest& request);
    VoiceId startMusic(const VoiceRequest& request);
    Mix_Chunk* chunk(const std::filesystem::path& file);
    Mix_Music* music(const std::filesystem::path& file);
    int freeChannel();

    // A file that would not load is kept as null, so that it is logged once.
    std::map<std::filesystem::path, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
    std::map<std::filesystem::path, std::unique_ptr<Mix_Music, MusicDeleter>> tunes_;
    std::unordered_map<VoiceId, int> channelOf_;  // kMusic for the tune
    std::vector<VoiceId> voiceOn_;                // the voice each channel last started
    VoiceId musicVoice_ = 0;
    VoiceId last_ = 0;
};

}  // namespace qp
