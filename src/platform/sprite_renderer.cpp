#include "platform/sprite_renderer.hpp"

#include <map>

#include "platform/engine.hpp"
#include "platform/file_read.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "platform/svg_size.hpp"

namespace qp {

namespace {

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
