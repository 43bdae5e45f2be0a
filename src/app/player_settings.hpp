#pragma once

#include <filesystem>
#include <memory>

#include "platform/audio_system.hpp"

namespace qp::app {

// What the player chose for this machine, kept apart from progress: a file they may edit.
struct PlayerSettings {
    float volume = 1;  // every sound's volume, 0 to 1, over the game's own sound switch
    bool fullscreen = false;

    bool operator==(const PlayerSettings&) const = default;
};

// The defaults when there is no such file yet; the defaults too, logged, when it is damaged.
// A volume outside 0..1 is held to it.
PlayerSettings loadPlayerSettings(const std::filesystem::path& file);
bool savePlayerSettings(const std::filesystem::path& file, const PlayerSettings& settings);

// A backend that plays everything at `volume` times what it is asked for.
std::unique_ptr<AudioBackend> withVolume(std::unique_ptr<AudioBackend> backend, float volume);

}  // namespace qp::app
