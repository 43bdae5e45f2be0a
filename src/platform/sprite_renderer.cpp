#include "platform/sprite_renderer.hpp"

#include <charconv>
#include <map>
#include <sstream>

#include "platform/engine.hpp"
#include "platform/file_read.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"

namespace qp {

namespace {

std::optional<float> number(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || value <= 0) return std::nullopt;
    return value;
}

// The value of attribute `name` in the opening tag `tag`, or empty.
std::string_view attribute(std::string_view tag, std::string_view name) {
    const std::string key = std::string(" ").append(name).append("=\"");
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return {};
    const std::size_t from = at + key.size();
    const std::size_t to = tag.find('"', from);
    return to == std::string_view::npos ? std::string_view{} : tag.substr(from, to - from);
}

// Pixel size from the root element's width and height, else from its viewBox.
std::optional<Vec2> svgPixelSize(const std::string& svg) {
    const std::size_t open = svg.find("<svg");
    const std::size_t close = svg.find('>', open);
    if (open == std::string::npos || close == std::string::npos) return std::nullopt;
    const std::string_view tag = std::string_view(svg).substr(open, close - open);
    const auto w = number(attribute(tag, "width"));
    const auto h = number(attribute(tag, "height"));
    if (w && h) return Vec2{*w, *h};
    std::istringstream box{std::string(attribute(tag, "viewBox"))};
    float x = 0, y = 0, bw = 0, bh = 0;
    if (box >> x >> y >> bw >> bh && bw > 0 && bh > 0) return Vec2{bw, bh};
    return std::nullopt;
}

// Sprite files do not change while the game runs, so each is read once; a failure is kept too,
// so that it is logged once and not every frame.
std::map<std::filesystem::path, Vec2>& knownSizes() {
    static std::map<std::filesystem::path, Vec2> known;
    return known;
}

Vec2 naturalSize(const std::filesystem::path& file) {
    auto& known = knownSizes();
    if (auto it = known.find(file); it != known.end()) return it->second;
    Vec2 size;
    const FileBytes read = readFileCapped(file, Resources::kMaxSpriteBytes);
    if (!read.ok) {
        log::error("the sprite file {} cannot be used: it {}", file.string(), read.problem);
    } else if (auto pixels = svgPixelSize(read.bytes)) {
        size = {pixels->x / SpriteRenderer::kPixelsPerUnit,
                pixels->y / SpriteRenderer::kPixelsPerUnit};
    } else {
        log::error("the sprite file {} gives no width and height", file.string());
    }
    return known[file] = size;
}

}  // namespace

void SpriteRenderer::forgetNaturalSizes() {
    knownSizes().clear();
}

Vec2 SpriteRenderer::size() const {
    if (size_) return *size_;
    if (sprite_.empty()) return {};
    return naturalSize(engine().resources().spritePath(sprite_));
}

}  // namespace qp
