#pragma once

#include <filesystem>
#include <optional>

namespace qp::app {

// The window as the player left it, so that it comes back at that size and place.
struct WindowState {
    struct Place {
        int x = 0;
        int y = 0;

        bool operator==(const Place&) const = default;
    };

    int width = 1024;
    int height = 600;
    // Its top left corner; none where the platform does not tell (files from before, Wayland).
    std::optional<Place> position;

    bool operator==(const WindowState&) const = default;
};

// The defaults when there is no such file yet; the defaults too, logged, when it is damaged.
WindowState loadWindowState(const std::filesystem::path& file);
bool saveWindowState(const std::filesystem::path& file, const WindowState& state);

}  // namespace qp::app
