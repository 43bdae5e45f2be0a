/*
 * Two tables of cases pin down how a renderer is chosen from facts about the machine and how an
 * OpenGL renderer string is judged to be software. The functions are tested apart: the forced flag
 * is set by hand, not derived from a string.
 */
#include <gtest/gtest.h>

#include "platform/sdl/renderer_plan.hpp"

namespace qp {
namespace {

TEST(RendererPlanTest, SoftwareWithoutAGpuUnlessADriverIsAskedFor) {
    // A named driver outranks the GPU check, so "software" with a GPU still gives AsRequested.
    const struct Case {
        DrawingMachine machine;
        RendererPlan plan;
    } cases[] = {
        {{.requestedDriver = "", .gpuDevice = false}, RendererPlan::Software},
        {{.requestedDriver = "", .gpuDevice = true}, RendererPlan::TryAccelerated},
        {{.requestedDriver = "", .gpuDevice = true, .softwareGlForced = true},
         RendererPlan::Software},
        {{.requestedDriver = "opengl", .gpuDevice = false}, RendererPlan::AsRequested},
        {{.requestedDriver = "software", .gpuDevice = true}, RendererPlan::AsRequested},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(planRenderer(c.machine), c.plan)
            << "asked '" << c.machine.requestedDriver << "', GPU " << c.machine.gpuDevice
            << ", forced " << c.machine.softwareGlForced;
    }
}

TEST(RendererPlanTest, MesasSoftwareRasterisersAreToldFromGpus) {
    // Matching on "LLVM" or "Mesa" alone would fail here, since both also occur in the GPU rows.
    const struct Case {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 swrast", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},  // not an OpenGL renderer
    };
    for (const Case& c : cases) EXPECT_EQ(isSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace
}  // namespace qp
