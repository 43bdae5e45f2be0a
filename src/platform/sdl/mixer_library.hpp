#pragma once

#include <SDL_mixer.h>

#include <optional>
#include <string>

namespace qp {

// The SDL_mixer functions the game calls, from the library loaded when the sound device is
// first opened. Linked with the game, SDL_mixer and the codecs it brings (FluidSynth, GLib,
// JACK, PulseAudio, Berkeley DB: some forty libraries) would be mapped and relocated before the
// first frame; the sound device opens after it.
struct MixerLibrary {
    decltype(&Mix_Init) init;
    decltype(&Mix_Quit) quit;
    decltype(&Mix_OpenAudio) openAudio;
    decltype(&Mix_CloseAudio) closeAudio;
    decltype(&Mix_AllocateChannels) allocateChannels;
    decltype(&Mix_MasterVolume) masterVolume;
    decltype(&Mix_LoadWAV_RW) loadWav;
    decltype(&Mix_LoadMUS) loadMusic;
    decltype(&Mix_FreeChunk) freeChunk;
    decltype(&Mix_FreeMusic) freeMusic;
    decltype(&Mix_GroupAvailable) groupAvailable;
    decltype(&Mix_Volume) volume;
    decltype(&Mix_PlayChannelTimed) playChannel;
    decltype(&Mix_Playing) playing;
    decltype(&Mix_HaltChannel) haltChannel;
    decltype(&Mix_VolumeMusic) volumeMusic;
    decltype(&Mix_PlayMusic) playMusic;
    decltype(&Mix_PlayingMusic) playingMusic;
    decltype(&Mix_HaltMusic) haltMusic;
};

inline constexpr const char* kMixerLibraryFile = "libSDL2_mixer-2.0.so.0";

// The functions of the library at `file` (searched for as the dynamic loader does), which stays
// loaded; nothing, with why in `problem`, when it or one of its functions is not there.
std::optional<MixerLibrary> loadMixerLibrary(const char* file, std::string& problem);
// SDL_mixer's, loaded the first time it is asked for; null, with why, when it cannot be.
const MixerLibrary* mixerLibrary(std::string& problem);

}  // namespace qp
