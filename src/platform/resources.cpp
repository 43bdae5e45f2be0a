#include "platform/resources.hpp"

#include <fstream>
#include <sstream>

#include "platform/log.hpp"

namespace qp {

std::optional<std::string> Resources::text(std::string_view name) {
    const std::string key(name);
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    const std::filesystem::path file = root_ / "texts" / (key + ".txt");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::error("the text resource \"{}\" is missing (looked for {})", key, file.string());
        return std::nullopt;
    }
    std::ostringstream all;
    all << in.rdbuf();
    return texts_[key] = all.str();
}

std::filesystem::path Resources::spritePath(std::string_view name) const {
    return root_ / "sprites" / (std::string(name) + ".svg");
}

// Names come from the game's code and its level file; one holding a folder separator could
// reach files outside the assets folder, and one holding a NUL would name a file other than
// itself, so such a name names nothing.
bool Resources::hasSprite(std::string_view name) const {
    if (name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(spritePath(name), ec);
}

std::filesystem::path Resources::soundPath(std::string_view name) const {
    return root_ / "sounds" / (std::string(name) + ".ogg");
}

}  // namespace qp
