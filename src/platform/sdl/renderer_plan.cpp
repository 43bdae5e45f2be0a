/*
 * Picks how to draw from plain facts about the machine, and recognises a software rasteriser by
 * finding its name within the GL renderer string.
 */
#include "platform/sdl/renderer_plan.hpp"

namespace qp {

RendererPlan planRenderer(const DrawingMachine& machine) {
    // Comes first, so a driver asked for wins even without a GPU.
    if (!machine.requestedDriver.empty()) return RendererPlan::AsRequested;
    if (!machine.gpuDevice || machine.softwareGlForced) return RendererPlan::Software;
    return RendererPlan::TryAccelerated;
}

bool isSoftwareGl(std::string_view glRenderer) {
    for (const std::string_view rasteriser : {"llvmpipe", "softpipe", "swrast"})
        if (glRenderer.find(rasteriser) != std::string_view::npos) return true;
    return false;
}

}  // namespace qp
