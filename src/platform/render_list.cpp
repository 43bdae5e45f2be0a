/*
 * Turns a scene into one sorted list of things to draw. A depth-first walk from each root gathers
 * the enabled renderers and particle systems that have something to show, along with their sort
 * keys, and a final sort fixes the order. Entries point at the scene's own components, so the list
 * must not outlive them.
 */
#include "platform/render_list.hpp"

#include <algorithm>
#include <tuple>

#include "platform/line_renderer.hpp"
#include "platform/particle_system.hpp"
#include "platform/scene.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"

namespace qp {

namespace {

Drawable drawableOf(const Renderer& r, float depth) {
    Drawable d{.what = {},
               .sortingOrder = r.sortingOrder(),
               .depth = depth,
               .creationSerial = r.creationSerial()};
    if (auto* sprite = dynamic_cast<const SpriteRenderer*>(&r)) {
        d.what = sprite;
    } else if (auto* text = dynamic_cast<const TextMesh*>(&r)) {
        d.what = text;
    } else {
        // A new kind of renderer needs its own branch above: this cast gives null for anything but
        // a line.
        d.what = dynamic_cast<const LineRenderer*>(&r);
    }
    return d;
}

// Inactive and destroyed objects are left out with everything under them.
void collect(const GameObject& object, std::vector<Drawable>& out) {
    if (!object.activeSelf() || object.destroyed()) return;
    const float depth = object.transform().position().z;
    for (const auto& c : object.components()) {
        if (auto* r = dynamic_cast<const Renderer*>(c.get())) {
            if (r->enabled() && r->showsSomething()) out.push_back(drawableOf(*r, depth));
        } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
            if (ps->enabled() && ps->renderer().enabled && !ps->particles().empty())
                out.push_back({ps, ps->renderer().sortingOrder, depth, ps->creationSerial()});
        }
    }
    for (int i = 0; i < object.childCount(); ++i) collect(*object.child(i), out);
}

}  // namespace

std::vector<Drawable> collectDrawables(const Scene& scene) {
    std::vector<Drawable> out;
    for (const GameObject* root : scene.roots()) collect(*root, out);
    // Lower sorting order first, then larger z, then lower serial: within one order, z 5 comes
    // before z 2. The serial settles ties, as std::sort does not keep equal elements in place.
    std::sort(out.begin(), out.end(), [](const Drawable& a, const Drawable& b) {
        return std::tuple(a.sortingOrder, -a.depth, a.creationSerial) <
               std::tuple(b.sortingOrder, -b.depth, b.creationSerial);
    });
    return out;
}

}  // namespace qp
