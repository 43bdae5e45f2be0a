#pragma once

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/audio_system.hpp"
#include "platform/player_options.hpp"

namespace qp::app {

// What the player chose for this machine, kept apart from progress: a file they may edit.
// Its keys: "volume" (every sound, over the game's own sound switch) and "fullscreen", then
// "music_volume", "effects_volume", "pause_on_focus_loss", "aim_guide" and "reduced_motion" as
// the settings screen sets them.
struct PlayerSettings {
    float volume = 1;  // every sound's volume, 0 to 1, over the game's own sound switch
    PlayerOptions options;
    // The keys of the file that this version does not know, as read: saving writes them back,
    // so a newer version's settings survive a run of this one.
    nlohmann::json otherKeys = nlohmann::json::object();

    bool operator==(const PlayerSettings&) const = default;
};

// The defaults when there is no such file yet. The defaults too, logged, when it cannot be
// used (not JSON, a known key of the wrong type, not a regular file, too large): the file is
// then renamed to "<name>.damaged-STAMP", never written over. A volume outside 0..1 is held
// to it. A settings-screen key of the wrong kind or out of its range is logged by name and takes
// its default; the rest of the file still counts.
PlayerSettings loadPlayerSettings(const std::filesystem::path& file);
bool savePlayerSettings(const std::filesystem::path& file, const PlayerSettings& settings);

// A backend that plays everything at `volume` times what it is asked for.
std::unique_ptr<AudioBackend> withVolume(std::unique_ptr<AudioBackend> backend, float volume);

}  // namespace qp::app
