/*
 * Plays sounds and tunes through a mixer library loaded at run time and reached through mix().
 * open prepares the library and the device before the object is made; start then sends a clip to
 * the music stream or to a channel, with loaded files cached by path. channelOf_ leads from a
 * voice to its channel and voiceOn_ from a channel to its latest voice. Comparing the two keeps an
 * old voice id from stopping or changing a sound that has since taken over its channel.
 */
#include "platform/sdl/mixer_audio.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/log.hpp"
#include "platform/sdl/mixer_library.hpp"

namespace qp {

namespace {

constexpr int kRate = 44100;
constexpr int kStereo = 2;
constexpr int kBufferFrames = 1024;
constexpr int kChannels = 16;
constexpr int kMostChannels = 64;

int mixerVolume(float volume) {
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64 and anything above 1 gives 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The clip's name alone decides the route: one starting with "music" goes to the single music
// stream, the rest to channels.
bool isTune(std::string_view clip) {
    return clip.starts_with("music");
}

// Loaded before any MixerAudio is made, and never let go.
const MixerLibrary* library = nullptr;

const MixerLibrary& mix() {
    return *library;
}

}  // namespace

void MixerAudio::ChunkDeleter::operator()(Mix_Chunk* c) const {
    mix().freeChunk(c);
}

void MixerAudio::MusicDeleter::operator()(Mix_Music* m) const {
    mix().freeMusic(m);
}

std::unique_ptr<MixerAudio> MixerAudio::open() {
    std::string problem;
    // Must be set before the first mix() call, which dereferences it unchecked.
    library = mixerLibrary(problem);
    if (!library) {
        log::warn("no sound: the sound library cannot be loaded ({}); the game plays silently",
                  problem);
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn("no sound: the audio system did not start ({}); the game plays silently",
                  SDL_GetError());
        return nullptr;
    }
    mix().init(MIX_INIT_OGG);
    if (mix().openAudio(kRate, MIX_DEFAULT_FORMAT, kStereo, kBufferFrames) != 0) {
        log::warn("no sound: cannot open an audio device ({}); the game plays silently",
                  Mix_GetError());
        mix().quit();
        // The audio system stays up, silent, until SDL quits: winding it down waits for its
        // device watcher's thread, up to a tenth of a second that would fall before the first
        // frame.
        return nullptr;
    }
    return std::unique_ptr<MixerAudio>(new MixerAudio());
}

MixerAudio::MixerAudio() {
    // One slot for each channel the mixer reports, which is what freeChannel takes as the current
    // count; 0 marks a channel no voice has used yet.
    voiceOn_.assign(static_cast<std::size_t>(mix().allocateChannels(kChannels)), 0);
    mix().masterVolume(MIX_MAX_VOLUME);
}

// Sounds are freed before the device closes, and after nothing plays them.
MixerAudio::~MixerAudio() {
    // Channel -1 stands for all of them.
    mix().haltChannel(-1);
    mix().haltMusic();
    chunks_.clear();
    tunes_.clear();
    mix().closeAudio();
    mix().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::filesystem::path& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) {
        // The 1 makes the loader close the SDL_RWops itself.
        Mix_Chunk* loaded = mix().loadWav(SDL_RWFromFile(file.c_str(), "rb"), 1);
        if (!loaded) log::error("cannot load the sound {}: {}", file.string(), Mix_GetError());
        // A failed load is stored as null too, so a bad file is tried and logged once and later
        // requests return null at once. The cache owns the sound; callers only borrow it.
        it = chunks_.emplace(file, loaded).first;
    }
    return it->second.get();
}

Mix_Music* MixerAudio::music(const std::filesystem::path& file) {
    auto it = tunes_.find(file);
    if (it == tunes_.end()) {
        Mix_Music* loaded = mix().loadMusic(file.c_str());
        if (!loaded) log::error("cannot load the tune {}: {}", file.string(), Mix_GetError());
        // Failures are remembered as null here as well.
        it = tunes_.emplace(file, loaded).first;
    }
    return it->second.get();
}

// A free channel, making more when all are busy (a burst of pops), up to a limit past which
// the sound is dropped.
int MixerAudio::freeChannel() {
    int channel = mix().groupAvailable(-1);
    if (channel >= 0) return channel;
    const int now = static_cast<int>(voiceOn_.size());
    if (now >= kMostChannels) return -1;
    // Doubles from 16 to 32 to 64. voiceOn_ must grow along with the channels, because it is
    // indexed by channel number.
    const int more = mix().allocateChannels(std::min(now * 2, kMostChannels));
    voiceOn_.resize(static_cast<std::size_t>(more), 0);
    return mix().groupAvailable(-1);
}

VoiceId MixerAudio::start(const VoiceRequest& request) {
    return isTune(request.clip) ? startMusic(request) : startClip(request);
}

VoiceId MixerAudio::startClip(const VoiceRequest& request) {
    Mix_Chunk* sound = chunk(request.file);
    if (!sound) return 0;
    const int channel = freeChannel();
    if (channel < 0) {
        log::debug("every sound channel is busy; \"{}\" is not played", request.clip);
        return 0;
    }
    // Set before playing, so the sound does not begin at the level its channel was last left at.
    mix().volume(channel, mixerVolume(request.volume));
    // A loop count of -1 repeats until halted and 0 plays once; the last -1 sets no time limit.
    if (mix().playChannel(channel, sound, request.loop ? -1 : 0, -1) < 0) {
        log::warn("cannot play \"{}\": {}", request.clip, Mix_GetError());
        return 0;
    }
    channelOf_[++last_] = channel;
    voiceOn_[static_cast<std::size_t>(channel)] = last_;
    // Drops voices that have ended, which keeps the map small. It runs after voiceOn_ is updated:
    // if voice 9 has just taken channel 5 from voice 3, slot 5 holds 9 and voice 3 goes.
    std::erase_if(channelOf_, [this](const auto& v) { return !isPlaying(v.first); });
    return last_;
}

// One tune plays at a time: a new one takes over from the old.
VoiceId MixerAudio::startMusic(const VoiceRequest& request) {
    Mix_Music* tune = music(request.file);
    if (!tune) return 0;
    mix().volumeMusic(mixerVolume(request.volume));
    if (mix().playMusic(tune, request.loop ? -1 : 0) < 0) {
        log::warn("cannot play the tune \"{}\": {}", request.clip, Mix_GetError());
        return 0;
    }
    // The old tune's id is forgotten only once the new one plays; 0 means there was none.
    if (musicVoice_ != 0) channelOf_.erase(musicVoice_);
    musicVoice_ = ++last_;
    // kMusic marks the music stream in place of a channel number, so it must be tested for before
    // indexing voiceOn_.
    channelOf_[musicVoice_] = kMusic;
    return musicVoice_;
}

void MixerAudio::stop(VoiceId voice) {
    // Ids that are 0, unknown or finished end here, so the lookup below cannot fail.
    if (!isPlaying(voice)) return;
    const int channel = channelOf_.at(voice);
    if (channel == kMusic) {
        mix().haltMusic();
    } else {
        mix().haltChannel(channel);
    }
    // The slot in voiceOn_ or musicVoice_ keeps the old id, but isPlaying starts from this map and
    // so reports false.
    channelOf_.erase(voice);
}

void MixerAudio::setVolume(VoiceId voice, float volume) {
    if (!isPlaying(voice)) return;
    const int channel = channelOf_.at(voice);
    if (channel == kMusic) {
        mix().volumeMusic(mixerVolume(volume));
    } else {
        mix().volume(channel, mixerVolume(volume));
    }
}

bool MixerAudio::isPlaying(VoiceId voice) const {
    auto it = channelOf_.find(voice);
    if (it == channelOf_.end()) return false;
    if (it->second == kMusic) return voice == musicVoice_ && mix().playingMusic();
    const auto channel = static_cast<std::size_t>(it->second);
    // A busy channel is not enough, as it may be playing a later voice.
    return voiceOn_[channel] == voice && mix().playing(it->second);
}

}  // namespace qp
