#include "platform/sdl/line_strip.hpp"

#include <algorithm>
#include <vector>

#include "platform/sdl/painter.hpp"

namespace qp {

namespace {

// A mitre longer than this many half widths (a very sharp bend) is cut short.
constexpr float kMitreLimit = 4;

Vec2 unit(Vec2 v) {
    const float l = v.length();
    return l > 0 ? v * (1 / l) : Vec2{};
}
Vec2 perpendicular(Vec2 v) {
    return {-v.y, v.x};
}
float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Points with consecutive repeats removed: a segment of no length has no direction.
std::vector<Vec2> distinct(std::span<const Vec2> points) {
    std::vector<Vec2> out;
    for (const Vec2 p : points)
        if (out.empty() || (p - out.back()).length() > 1e-4f) out.push_back(p);
    return out;
}

// The offset from point i to the strip's left edge, for a half width of 1.
Vec2 mitre(const std::vector<Vec2>& p, std::size_t i) {
    const Vec2 in = i > 0 ? unit(p[i] - p[i - 1]) : Vec2{};
    const Vec2 out = i + 1 < p.size() ? unit(p[i + 1] - p[i]) : Vec2{};
    if (i == 0) return perpendicular(out);
    if (i + 1 == p.size()) return perpendicular(in);
    const Vec2 normal = perpendicular(in);
    const Vec2 m = unit(perpendicular(in + out));
    if (m == Vec2{}) return normal;  // doubling straight back
    const float reach = 1 / std::max(dot(m, normal), 1 / kMitreLimit);
    return m * reach;
}

}  // namespace

void drawLineStrip(Painter& painter, std::span<const Vec2> points, const LineStyle& style) {
    const std::vector<Vec2> p = distinct(points);
    if (p.size() < 2) return;
    std::vector<float> along{0};
    for (std::size_t i = 1; i < p.size(); ++i)
        along.push_back(along.back() + (p[i] - p[i - 1]).length());
    const float total = along.back();

    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const float t = along[i] / total;
        const float half = 0.5f * (style.startWidth + (style.endWidth - style.startWidth) * t);
        const SDL_Color color = toSdlColor(Color::lerp(style.startColor, style.endColor, t));
        const Vec2 offset = mitre(p, i) * half;
        const Vec2 left = p[i] + offset, right = p[i] - offset;
        vertices.push_back({{left.x, left.y}, color, {0, 0}});
        vertices.push_back({{right.x, right.y}, color, {0, 0}});
        if (i == 0) continue;
        const int l0 = static_cast<int>(2 * i - 2), r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        indices.insert(indices.end(), {l0, r0, l1, r0, r1, l1});
    }
    painter.triangles(vertices, indices);
}

}  // namespace qp
