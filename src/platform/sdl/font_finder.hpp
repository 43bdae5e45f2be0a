#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace qp {

// The font files the game would like, best first: a rounded display face, then a plain one
// found on nearly every desktop.
inline constexpr const char* kDisplayFontChoices[] = {"Quicksand:bold", "DejaVu Sans:bold"};

// The file of the first of `choices` (fontconfig patterns) that fontconfig has, matched by
// family; else whatever font fontconfig offers for the last choice; nothing when it offers
// none.
std::optional<std::filesystem::path> findFont(std::span<const char* const> choices);

// The display font's file, looked for once a process. Looking reads every fontconfig file on
// the machine, several milliseconds; a window starts the search on a thread of its own before
// it opens, and its text is drawn with the answer.
void lookForDisplayFontAhead();
std::optional<std::filesystem::path> displayFont();

}  // namespace qp
