/*
 * Lays out strings with SDL_ttf and keeps each result as a raster, keyed by text, clamped pixel
 * size, alignment and wrap width, so that a repeated request is a map lookup. A new text opens or
 * reuses the font of its pixel size, is rendered in white and uploaded to the renderer. An empty
 * font path is the shared off switch: text() then returns null even for texts already made.
 * endFrame() advances the counter by which idle texts are dropped.
 */
#include "platform/sdl/text_textures.hpp"

#include <algorithm>

#include "platform/log.hpp"
#include "platform/sdl/font_finder.hpp"

namespace qp {

namespace {

constexpr std::uint64_t kIdleFrames = 600;
constexpr std::uint64_t kSweepEvery = 60;
constexpr int kLargestEm = 512;

int ttfAlign(LineAlign align) {
    switch (align) {
        case LineAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case LineAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case LineAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// A text of one line that fits is laid out unwrapped: wrapped, it would come out as wide as the
// wrap width, mostly see-through, and every see-through pixel costs a blend each frame. Where
// it is placed does not change, as the label aligns the raster as its lines are aligned.
int fittedWrap(TTF_Font* font, const std::string& text, int wrapWidth) {
    if (wrapWidth <= 0 || text.find('\n') != std::string::npos) return wrapWidth;
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0 || width > wrapWidth)
        return wrapWidth;
    // Zero makes SDL_ttf break at newlines alone, and this text has none.
    return 0;
}

}  // namespace

TextTextures::TextTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() != 0) {
        log::error("the font library did not start ({}); text is not drawn", TTF_GetError());
        // Counts the lookup as done with no path found, so text() returns before it reaches the
        // font library.
        fontLookedUp_ = true;
        return;
    }
    ttfStarted_ = true;
    lookForDisplayFontAhead();
}

const std::optional<std::filesystem::path>& TextTextures::fontFile() const {
    if (!fontLookedUp_) {
        fontLookedUp_ = true;
        fontFile_ = displayFont();
        if (!fontFile_)
            log::error(
                "no font found through fontconfig (wanted Quicksand or DejaVu Sans); text "
                "is not drawn");
    }
    return fontFile_;
}

// Fonts have to be closed while the library still runs; left to member destruction, they would
// outlive TTF_Quit().
TextTextures::~TextTextures() {
    texts_.clear();
    fonts_.clear();
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextTextures::font(int pixels) {
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second.get();
    FontHandle opened{TTF_OpenFont(fontFile()->c_str(), pixels)};
    if (!opened) {
        log::error("cannot open the font {}: {}; text is not drawn", fontFile()->string(),
                   TTF_GetError());
        // As the lookup is not repeated, this turns text off for good and the error is not logged
        // every frame.
        fontFile_.reset();
        return nullptr;
    }
    return (fonts_[pixels] = std::move(opened)).get();
}

float TextTextures::lineHeightPerEm() {
    if (lineHeightPerEm_) return *lineHeightPerEm_;
    constexpr int kProbeEm = 100;
    TTF_Font* probe = fontFile() ? font(kProbeEm) : nullptr;
    if (!probe) return 1;
    // A height of 125 at 100 pixels gives 1.25.
    lineHeightPerEm_ = static_cast<float>(TTF_FontHeight(probe)) / kProbeEm;
    return *lineHeightPerEm_;
}

std::optional<OwnedRaster> TextTextures::render(const Key& key) {
    const auto& [text, pixels, align, wrapWidth] = key;
    TTF_Font* f = font(pixels);
    if (!f) return std::nullopt;
    // Alignment is state of the font, which texts of the same size share, so it is set before each
    // layout.
    TTF_SetFontWrappedAlign(f, ttfAlign(align));
    const SDL_Color white{255, 255, 255, 255};
    SurfaceHandle surface{TTF_RenderUTF8_Blended_Wrapped(
        f, text.c_str(), white, static_cast<Uint32>(fittedWrap(f, text, wrapWidth)))};
    if (!surface) {
        log::warn("cannot lay out the text \"{}\": {}", text, TTF_GetError());
        return std::nullopt;
    }
    auto owned = uploadSurface(renderer_, *surface, "the text \"" + text + "\"");
    if (owned) owned->raster.opaque = false;
    return owned;
}

const Raster* TextTextures::text(std::string_view text, int pixels, LineAlign align,
                                 int wrapWidth) {
    if (!fontFile() || text.empty()) return nullptr;
    Key key{std::string(text), std::clamp(pixels, 1, kLargestEm), align, std::max(wrapWidth, 0)};
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        auto made = render(key);
        if (!fontFile()) return nullptr;
        if (made) ++uploads_;
        // A failed layout is stored too, as an empty entry, so it is not retried and warned about
        // each frame.
        it = texts_.emplace(std::move(key), Entry{std::move(made), frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.owned ? &it->second.owned->raster : nullptr;
}

void TextTextures::endFrame() {
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    // A text last used in frame 10 survives the sweep at 600 (590 idle) and goes at 660.
    std::erase_if(texts_,
                  [&](const auto& entry) { return frame_ - entry.second.lastUsed > kIdleFrames; });
}

}  // namespace qp
