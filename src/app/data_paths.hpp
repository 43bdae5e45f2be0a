#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

namespace qp::app {

// The name the desktop knows the game by: the desktop entry, the icons, the metainfo and the
// window's class all use it.
inline constexpr const char* kDesktopId = "io.github.quiverpop.Quiverpop";

inline constexpr const char* kProgressFileName = "progress.db";

// Reads an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;
const char* processEnvironment(const char* name);

// Where the game keeps its files. A folder given on the command line holds all of them;
// otherwise each kind goes where the XDG base directories say (absolute values only),
// under a "quiverpop" folder.
struct DataPaths {
    std::filesystem::path progress;  // $XDG_DATA_HOME, else ~/.local/share
    std::filesystem::path config;    // $XDG_CONFIG_HOME, else ~/.config
    std::filesystem::path state;     // $XDG_STATE_HOME, else ~/.local/state

    std::filesystem::path progressFile() const { return progress / kProgressFileName; }
    std::filesystem::path settingsFile() const { return config / "settings.json"; }
    std::filesystem::path windowStateFile() const { return state / "window.json"; }
    std::filesystem::path logFile() const { return state / "quiverpop.log"; }
    std::filesystem::path replaysFolder() const { return progress / "replays"; }
};

DataPaths dataPaths(const std::filesystem::path& fromCommandLine,
                    const EnvironmentLookup& environment = processEnvironment);

// Where progress is kept (see DataPaths::progress).
std::filesystem::path progressFolder(const std::filesystem::path& fromCommandLine);

// The assets folder: the one given; else, for the binary in its build tree, the source tree's;
// else the installed one, found from where the binary is as the install layout put it.
std::filesystem::path assetsFolder(const std::filesystem::path& fromCommandLine);

// Replaces the file's contents so that a crash or a full disk leaves either the old file or
// the new one, never half of one; creates its folder. False, logged, when it cannot.
bool writeFileAtomically(const std::filesystem::path& file, std::string_view contents);

}  // namespace qp::app
