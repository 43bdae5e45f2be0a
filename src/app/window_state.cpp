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

bool plausibleSide(const nlohmann::json& side) {
    return side.is_number_integer() && side.get<int>() > 0 && side.get<int>() <= kLargestSide;
}

}  // namespace

WindowState loadWindowState(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !json.is_object() ||
        !plausibleSide(json.value("width", nlohmann::json{})) ||
        !plausibleSide(json.value("height", nlohmann::json{}))) {
        log::warn("the window state in {} is damaged; the window opens at its default size",
                  file.string());
        return {};
    }
    return {json["width"].get<int>(), json["height"].get<int>()};
}

bool saveWindowState(const std::filesystem::path& file, const WindowState& state) {
    const nlohmann::json json{{"width", state.width}, {"height", state.height}};
    return writeFileAtomically(file, json.dump(2) + "\n");
}

}  // namespace qp::app
