#include "platform/sdl/svg_raster.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/svg_size.hpp"

namespace qp {

namespace {

// Below this many pixels the threads would cost more than they save.
constexpr int kSmallestInStrips = 64 * 1024;
constexpr int kMostStrips = 4;

SurfaceHandle rasteriseWhole(std::string_view svg, int width, int height) {
    SDL_RWops* bytes = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SurfaceHandle surface{IMG_LoadSizedSVG_RW(bytes, width, height)};
    SDL_RWclose(bytes);
    return surface;
}

// Percentages of the viewport (a rect 100% wide) would be read against one strip; those of
// gradients are of the shape they paint and do not change.
bool measuresByTheViewport(std::string_view svg) {
    for (std::size_t open = svg.find('<'); open != std::string_view::npos;
         open = svg.find('<', open + 1)) {
        const std::size_t close = svg.find('>', open);
        if (close == std::string_view::npos) return true;
        const std::string_view tag = svg.substr(open, close - open);
        const bool gradient = tag.starts_with("<stop") || tag.starts_with("<linearGradient") ||
                              tag.starts_with("<radialGradient");
        if (!gradient && tag.find('%') != std::string_view::npos) return true;
    }
    return false;
}

// The same art with its root showing only the rows `top` to `top + rows` of its own units.
std::optional<std::string> stripOf(std::string_view svg, Vec2 natural, float top, float rows) {
    const std::size_t open = svg.find("<svg");
    const std::size_t close = open == std::string_view::npos ? open : svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    std::string root{
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:xlink=\"http://www.w3.org/1999/xlink\""};
    const std::string wide = std::to_string(natural.x), high = std::to_string(rows);
    root += " width=\"" + wide + "\" height=\"" + high + "\" viewBox=\"0 " + std::to_string(top) +
            " " + wide + " " + high + "\"";
    return std::string(svg.substr(0, open)) + root + std::string(svg.substr(close));
}

// Only roots that say no more than their size and the plain box from 0, 0 are cut into strips.
bool plainRoot(std::string_view svg, Vec2 natural) {
    const std::size_t open = svg.find("<svg");
    const std::size_t close = open == std::string_view::npos ? open : svg.find('>', open);
    if (close == std::string_view::npos) return false;
    const std::string_view tag = svg.substr(open, close - open);
    const std::string box = "viewBox=\"0 0 " + std::to_string(std::lround(natural.x)) + " " +
                            std::to_string(std::lround(natural.y)) + "\"";
    return tag.find(box) != std::string_view::npos &&
           tag.find("preserveAspectRatio") == std::string_view::npos;
}

SurfaceHandle rasteriseInStrips(std::string_view svg, Vec2 natural, int width, int height,
                                int strips) {
    const float scale =
        std::min(static_cast<float>(width) / natural.x, static_cast<float>(height) / natural.y);
    const int outWidth = static_cast<int>(std::ceil(natural.x * scale));
    const int outHeight = static_cast<int>(std::ceil(natural.y * scale));
    // Made in the renderer's format, the strips are converted as they are put together, not
    // later as a whole copy more.
    SurfaceHandle out{
        SDL_CreateRGBSurfaceWithFormat(0, outWidth, outHeight, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!out) return nullptr;
    std::vector<std::future<SurfaceHandle>> parts;
    std::vector<SDL_Rect> places;
    const int rowsEach = (outHeight + strips - 1) / strips;
    for (int top = 0; top < outHeight; top += rowsEach) {
        const int rows = std::min(rowsEach, outHeight - top);
        auto strip = stripOf(svg, natural, static_cast<float>(top) / scale,
                             static_cast<float>(rows) / scale);
        if (!strip) return nullptr;
        places.push_back({0, top, outWidth, rows});
        parts.push_back(std::async(std::launch::async, [text = std::move(*strip), outWidth, rows] {
            return rasteriseWhole(text, outWidth, rows);
        }));
    }
    bool whole = true;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SurfaceHandle part = parts[i].get();
        if (!part) {
            whole = false;
            continue;
        }
        SDL_SetSurfaceBlendMode(part.get(), SDL_BLENDMODE_NONE);
        SDL_Rect from{0, 0, std::min(part->w, outWidth), std::min(part->h, places[i].h)};
        SDL_BlitSurface(part.get(), &from, out.get(), &places[i]);
    }
    return whole ? std::move(out) : nullptr;
}

}  // namespace

SurfaceHandle rasteriseSvg(std::string_view svg, int width, int height) {
    const int strips =
        std::min(kMostStrips, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    const auto natural = svgPixelSize(svg);
    if (strips < 2 || !natural || width * height < kSmallestInStrips || !plainRoot(svg, *natural) ||
        measuresByTheViewport(svg))
        return rasteriseWhole(svg, width, height);
    return rasteriseInStrips(svg, *natural, width, height, strips);
}

}  // namespace qp
