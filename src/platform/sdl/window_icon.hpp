#pragma once

#include <filesystem>

struct SDL_Window;

namespace qp {

// Gives the window the game's icon, rasterised from its SVG, for window managers and task bars
// that do not look it up by the desktop entry. A missing or broken file is logged.
void setWindowIcon(SDL_Window* window, const std::filesystem::path& svg);

}  // namespace qp
