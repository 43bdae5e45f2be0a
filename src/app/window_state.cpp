/*
 * Keeps the window's size and optional position in a small JSON file. Loading checks the whole
 * object before it takes a single field, so a file is used entirely or not at all. A file that
 * cannot be opened gives the defaults silently, a damaged one gives them with a warning.
 */
#include "app/window_state.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "app/data_paths.hpp"
#include "platform/log.hpp"

namespace qp::app {

namespace {

// Larger than any screen; a bigger number is a damaged file, not a window.
constexpr int kLargestSide = 16384;

// The type test must stay first, since get<int>() throws on a string or null. 800.5 and "800" are
// refused, and so is 0.
bool plausibleSide(const nlohmann::json& side) {
    return side.is_number_integer() && side.get<int>() > 0 && side.get<int>() <= kLargestSide;
}

// Left of or above the first screen is a place too, on a desktop of several.
bool plausibleCoordinate(const nlohmann::json& coordinate) {
    return coordinate.is_number_integer() && coordinate.get<int>() >= -kLargestSide &&
           coordinate.get<int>() <= kLargestSide;
}

bool plausible(const nlohmann::json& json) {
    // is_object() comes first because value() throws on anything else. An absent key arrives as
    // null and fails the type test.
    if (!json.is_object() || !plausibleSide(json.value("width", nlohmann::json{})) ||
        !plausibleSide(json.value("height", nlohmann::json{})))
        return false;
    // A position is both coordinates or neither: with x alone, y reads as null and the whole file
    // is turned down.
    if (!json.contains("x") && !json.contains("y")) return true;
    return plausibleCoordinate(json.value("x", nlohmann::json{})) &&
           plausibleCoordinate(json.value("y", nlohmann::json{}));
}

}  // namespace

WindowState loadWindowState(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions switched off, broken text comes back as a discarded value, which is tested
    // below.
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !plausible(json)) {
        log::warn("the window state in {} is damaged; the window opens at its default size",
                  file.string());
        return {};
    }
    WindowState state{json["width"].get<int>(), json["height"].get<int>()};
    // Looking for x is enough, as plausible() has made sure that y is there too.
    if (json.contains("x")) state.position = {{json["x"].get<int>(), json["y"].get<int>()}};
    return state;
}

bool saveWindowState(const std::filesystem::path& file, const WindowState& state) {
    nlohmann::json json{{"width", state.width}, {"height", state.height}};
    // Without a position both keys are left out, which loading reads back as no position.
    if (state.position) {
        json["x"] = state.position->x;
        json["y"] = state.position->y;
    }
    return writeFileAtomically(file, json.dump(2) + "\n");
}

}  // namespace qp::app
