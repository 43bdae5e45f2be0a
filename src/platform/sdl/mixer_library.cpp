#include "platform/sdl/mixer_library.hpp"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <optional>

namespace qp {

namespace {

struct Loaded {
    std::optional<MixerLibrary> functions;
    std::string problem;
};

template <typename Function>
bool find(void* library, const char* name, Function& function, std::string& problem) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function) problem = std::string("it has no ") + name;
    return function != nullptr;
}

Loaded load(const char* file) {
    void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) return {std::nullopt, dlerror()};
    MixerLibrary m{};
    std::string problem;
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
        return {std::nullopt, std::string(file) + ": " + problem};
    }
    return {m, {}};
}

}  // namespace

const MixerLibrary* mixerLibrary(std::string& problem, const char* file) {
    static std::mutex guard;
    static std::map<std::string, Loaded> loaded;
    const std::lock_guard lock(guard);
    auto it = loaded.find(file);
    if (it == loaded.end()) it = loaded.emplace(file, load(file)).first;
    problem = it->second.problem;
    return it->second.functions ? &*it->second.functions : nullptr;
}

}  // namespace qp
