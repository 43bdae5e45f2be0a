#include "platform/renderer.hpp"

namespace qp {

std::uint64_t nextCreationSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

Renderer::Renderer() : serial_(nextCreationSerial()) {}

// A copy made from a template is created now, so it draws after what already exists; an own
// material is copied too, or the copy would fade with the original.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      enabled_(other.enabled_),
      sortingOrder_(other.sortingOrder_),
      material_(other.ownsMaterial_ ? std::make_shared<Material>(*other.material_)
                                    : other.material_),
      ownsMaterial_(other.ownsMaterial_),
      serial_(nextCreationSerial()) {}

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

Material& Renderer::material() {
    if (!ownsMaterial_) {
        Material own = material_ ? *material_ : Material{};
        own.name += " (Instance)";
        material_ = std::make_shared<Material>(std::move(own));
        ownsMaterial_ = true;
    }
    return *material_;
}

}  // namespace qp
