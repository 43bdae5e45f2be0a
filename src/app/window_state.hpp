#pragma once

#include <filesystem>

namespace qp::app {

// The window as the player left it, so that it comes back at that size.
struct WindowState {
    int width = 1024;
    int height = 600;

    bool operator==(const WindowState&) const = default;
};

// The defaults when there is no such file yet; the defaults too, logged, when it is damaged.
WindowState loadWindowState(const std::filesystem::path& file);
bool saveWindowState(const std::filesystem::path& file, const WindowState& state);

}  // namespace qp::app
