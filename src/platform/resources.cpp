#include "platform/resources.hpp"

#include "platform/file_read.hpp"
#include "platform/log.hpp"

namespace qp {

std::optional<std::string> Resources::text(std::string_view name) {
    const std::string key(name);
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    const std::filesystem::path file = root_ / "texts" / (key + ".txt");
    FileBytes read = readFileCapped(file, kMaxTextBytes);
    if (read.missing) {
        log::error("the text resource \"{}\" is missing (looked for {})", key, file.string());
        textProblems_[key] = "is missing from " + file.parent_path().string();
        return std::nullopt;
    }
    if (!read.ok) {
        textProblems_[key] = "cannot be used: " + file.string() + " " + read.problem;
        log::error("the text resource \"{}\" {}", key, textProblems_[key]);
        return std::nullopt;
    }
    return texts_[key] = std::move(read.bytes);
}

std::string Resources::textProblem(std::string_view name) const {
    const auto it = textProblems_.find(std::string(name));
    return it == textProblems_.end() ? std::string() : it->second;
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
