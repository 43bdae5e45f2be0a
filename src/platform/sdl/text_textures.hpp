#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/sdl/raster.hpp"
#include "platform/sdl/sdl_handles.hpp"

namespace qp {

enum class LineAlign { Left, Center, Right };

// Text in the game's display font as white textures of one renderer (tinted when drawn), kept
// while they are in use. With no font on the machine this is logged once and every text is
// drawn as nothing.
class TextTextures {
  public:
    explicit TextTextures(SDL_Renderer* renderer);
    void drawOn(SDL_Renderer* renderer) { renderer_ = renderer; }
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    bool hasFont() const { return fontFile().has_value(); }
    // The height of one line of text over its em, as this font sets it.
    float lineHeightPerEm();
    // `text` with an em of `pixels`, its lines aligned, broken at words to fit `wrapWidth`
    // pixels (0: only at line breaks). Null when there is nothing to draw. The raster is valid
    // until the next call.
    const Raster* text(std::string_view text, int pixels, LineAlign align, int wrapWidth);

    // Counts frames and lets go of texts no longer drawn.
    void endFrame();
    std::uint64_t uploads() const { return uploads_; }

  private:
    using Key = std::tuple<std::string, int, LineAlign, int>;
    // A text that would not render is kept as nothing, so that it is logged once.
    struct Entry {
        std::optional<OwnedRaster> owned;
        std::uint64_t lastUsed = 0;
    };

    // Looked up when first needed: until then the search runs on a thread of its own.
    const std::optional<std::filesystem::path>& fontFile() const;
    TTF_Font* font(int pixels);
    std::optional<OwnedRaster> render(const Key& key);

    SDL_Renderer* renderer_;
    bool ttfStarted_ = false;
    mutable bool fontLookedUp_ = false;
    mutable std::optional<std::filesystem::path> fontFile_;
    std::map<int, FontHandle> fonts_;
    std::optional<float> lineHeightPerEm_;
    std::map<Key, Entry, std::less<>> texts_;
    std::uint64_t frame_ = 0;
    std::uint64_t uploads_ = 0;
};

}  // namespace qp
