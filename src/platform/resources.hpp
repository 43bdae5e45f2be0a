#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qp {

// Game resources by the exact names the game uses ("Bubble Data Level", "candy (3)"), found
// in the assets folder: texts in texts/NAME.txt, sprites in sprites/NAME.svg, sounds in
// sounds/NAME.ogg.
class Resources {
  public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // Text files are small; anything larger is not one of ours.
    static constexpr std::size_t kMaxTextBytes = 1024 * 1024;
    // Sprites are SVG files of a few kilobytes; the cap only keeps a stray file out.
    static constexpr std::size_t kMaxSpriteBytes = 8 * 1024 * 1024;

    // The whole text, or nothing (logged) when there is no such resource or it cannot be
    // read as a text: then textProblem() says why.
    std::optional<std::string> text(std::string_view name);
    std::string textProblem(std::string_view name) const;
    // False for a name with a '/': a resource is a file of its folder, never of another one.
    bool hasSprite(std::string_view name) const;
    std::filesystem::path spritePath(std::string_view name) const;
    std::filesystem::path soundPath(std::string_view name) const;

  private:
    std::filesystem::path root_;
    std::unordered_map<std::string, std::string> texts_;
    std::unordered_map<std::string, std::string> textProblems_;
};

}  // namespace qp
