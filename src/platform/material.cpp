/*
 * Keeps one process-wide table of shared materials by name. Both lookups return the stored pointer
 * itself, so callers asking for the same name share one object until clear() empties the table; a
 * later get() then makes a new one.
 */
#include "platform/material.hpp"

#include <functional>
#include <map>

#include "platform/log.hpp"

namespace qp {

namespace {

std::map<std::string, std::shared_ptr<Material>, std::less<>>& library() {
    // Built on first call, whatever the order of static initialisation.
    static std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
    return materials;
}

}  // namespace

std::shared_ptr<Material> Materials::get(std::string_view name) {
    auto& all = library();
    if (auto it = all.find(name); it != all.end()) return it->second;
    auto made = std::make_shared<Material>(Material{.name = std::string(name)});
    all.emplace(std::string(name), made);
    return made;
}

std::shared_ptr<Material> Materials::load(std::string_view name) {
    auto& all = library();
    if (auto it = all.find(name); it != all.end()) return it->second;
    log::error("there is no material named \"{}\"", name);
    return nullptr;
}

void Materials::clear() {
    library().clear();
}

}  // namespace qp
