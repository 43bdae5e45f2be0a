#pragma once

#include <string_view>

namespace qp {

// Where the window's pictures are drawn. OpenGL on a machine without a GPU (a virtual
// machine, a remote desktop, Xvfb) runs on Mesa's software rasteriser, which costs over a
// core and some 120 MB to show what SDL's software renderer shows for a tenth of a core.
enum class RendererPlan {
    AsRequested,     // SDL_RENDER_DRIVER names one: SDL takes it, whatever it is
    Software,        // no GPU to draw with
    TryAccelerated,  // a GPU may be there: take it, unless it turns out to be software GL
};

struct DrawingMachine {
    std::string_view requestedDriver;  // SDL_RENDER_DRIVER, empty if not set
    bool gpuDevice = false;            // a DRM device node the GL driver could use
    bool softwareGlForced = false;     // LIBGL_ALWAYS_SOFTWARE asks Mesa for software GL
};

RendererPlan planRenderer(const DrawingMachine& machine);
// Whether an OpenGL renderer string (GL_RENDERER) names one of Mesa's software rasterisers.
bool isSoftwareGl(std::string_view glRenderer);

}  // namespace qp
