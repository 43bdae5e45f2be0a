/*
 * Opens SDL_mixer at run time and fills a table of function pointers that callers use in place of
 * linked symbols. loadMixerLibrary makes one attempt and gives back a full table, or nothing and a
 * reason; mixerLibrary makes that attempt once and keeps its outcome, failure included. On success
 * the dlopen handle is let go without a dlclose, which keeps the pointers valid.
 */
#include "platform/sdl/mixer_library.hpp"

#include <dlfcn.h>

namespace qp {

namespace {

// Function is deduced from the table's field, so the pointer takes the type SDL_mixer's header
// declares. Nothing checks `name` against that field: a mismatched pair would still compile.
template <typename Function>
bool find(void* library, const char* name, Function& function, std::string& problem) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) problem = std::string("it has no ") + name;
    return function != nullptr;
}

struct Loaded {
    std::optional<MixerLibrary> functions;
    std::string problem;
};

}  // namespace

std::optional<MixerLibrary> loadMixerLibrary(const char* file, std::string& problem) {
    // RTLD_NOW resolves symbols here, so a missing dependency fails the load instead of a later
    // call.
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        problem = dlerror();
        return std::nullopt;
    }
    MixerLibrary m{};
    // The chain stops at the first function missing, so `problem` names that one.
    const bool whole = find(library, "Mix_Init", m.init, problem) &&
                       find(library, "Mix_Quit", m.quit, problem) &&
                       find(library, "Mix_OpenAudio", m.openAudio, problem) &&
                       find(library, "Mix_CloseAudio", m.closeAudio, problem) &&
                       find(library, "Mix_AllocateChannels", m.allocateChannels, problem) &&
                       find(library, "Mix_MasterVolume", m.masterVolume, problem) &&
                       find(library, "Mix_LoadWAV_RW", m.loadWav, problem) &&
                       find(library, "Mix_LoadMUS", m.loadMusic, problem) &&
                       find(library, "Mix_FreeChunk", m.freeChunk, problem) &&
                       find(library, "Mix_FreeMusic", m.freeMusic, problem) &&
                       find(library, "Mix_GroupAvailable", m.groupAvailable, problem) &&
                       find(library, "Mix_Volume", m.volume, problem) &&
                       find(library, "Mix_PlayChannelTimed", m.playChannel, problem) &&
                       find(library, "Mix_Playing", m.playing, problem) &&
                       find(library, "Mix_HaltChannel", m.haltChannel, problem) &&
                       find(library, "Mix_VolumeMusic", m.volumeMusic, problem) &&
                       find(library, "Mix_PlayMusic", m.playMusic, problem) &&
                       find(library, "Mix_PlayingMusic", m.playingMusic, problem) &&
                       find(library, "Mix_HaltMusic", m.haltMusic, problem);
    if (!whole) {
        dlclose(library);
        problem = std::string(file) + ": " + problem;
        return std::nullopt;
    }
    return m;
}

const MixerLibrary* mixerLibrary(std::string& problem) {
    // Initialised once, even if threads race to it; a failed load is not tried again.
    static const Loaded loaded = [] {
        Loaded l;
        l.functions = loadMixerLibrary(kMixerLibraryFile, l.problem);
        return l;
    }();
    problem = loaded.problem;
    return loaded.functions ? &*loaded.functions : nullptr;
}

}  // namespace qp
