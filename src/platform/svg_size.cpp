#include "platform/svg_size.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace qp {

namespace {

std::string_view skipBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == ',' || text.front() == '\n' ||
                             text.front() == '\t' || text.front() == '\r'))
        text.remove_prefix(1);
    return text;
}

// Reads a number at the front of `text` and moves past it. A unit after it ("px") is ignored.
// "nan" and "inf" read as numbers but size nothing: they would reach the rasteriser as sizes.
std::optional<float> takeNumber(std::string_view& text) {
    text = skipBlanks(text);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || !std::isfinite(value)) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

std::string_view attribute(std::string_view tag, std::string_view name) {
    for (const char quote : {'"', '\''}) {
        const std::string key = std::string(" ").append(name).append(1, '=').append(1, quote);
        const std::size_t at = tag.find(key);
        if (at == std::string_view::npos) continue;
        const std::size_t from = at + key.size();
        const std::size_t to = tag.find(quote, from);
        if (to != std::string_view::npos) return tag.substr(from, to - from);
    }
    return {};
}

// A length in pixels; a percentage says nothing about the size.
std::optional<float> positive(std::string_view text) {
    auto value = takeNumber(text);
    if (!value || *value <= 0 || text.starts_with('%')) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Vec2> svgPixelSize(std::string_view svg) {
    const std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    const std::size_t close = svg.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = svg.substr(open, close - open);

    const auto width = positive(attribute(tag, "width"));
    const auto height = positive(attribute(tag, "height"));
    if (width && height) return Vec2{*width, *height};

    std::string_view box = attribute(tag, "viewBox");
    const auto x = takeNumber(box);
    const auto y = takeNumber(box);
    const auto w = takeNumber(box);
    const auto h = takeNumber(box);
    if (x && y && w && h && *w > 0 && *h > 0) return Vec2{*w, *h};
    return std::nullopt;
}

}  // namespace qp
