#include "platform/sdl/renderer_choice.hpp"

#include <SDL_opengl.h>

#include <filesystem>
#include <string>

#include "platform/log.hpp"

namespace qp {

namespace {

constexpr Uint32 kAccelerated = SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;

std::string_view environment(const char* name) {
    const char* value = SDL_getenv(name);
    return value ? value : "";
}

bool hasGpuDevice() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
}

DrawingMachine thisMachine() {
    const std::string_view forced = environment("LIBGL_ALWAYS_SOFTWARE");
    return {.requestedDriver = environment(SDL_HINT_RENDER_DRIVER),
            .gpuDevice = hasGpuDevice(),
            .softwareGlForced = !forced.empty() && forced != "0"};
}

// Only valid while the renderer's GL context is current, as it is right after it is made.
std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    if (!std::string_view(info.name).starts_with("opengl")) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

RendererHandle software(SDL_Window* window) {
    return RendererHandle{SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)};
}

}  // namespace

RendererHandle makeRenderer(SDL_Window* window) {
    // The software renderer draws into the window's own pixels. Left to itself SDL would back
    // them with an OpenGL texture, which without a GPU loads Mesa's software GL and its LLVM
    // (some 80 MB resident) only to copy a picture we already made; X11 shows it directly.
    // Wayland has no such pixels of its own and keeps the texture.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const DrawingMachine machine = thisMachine();
    switch (planRenderer(machine)) {
        case RendererPlan::AsRequested: {
            log::info("renderer: '{}', as SDL_RENDER_DRIVER asks", machine.requestedDriver);
            RendererHandle asked{SDL_CreateRenderer(window, -1, kAccelerated)};
            return asked ? std::move(asked) : software(window);
        }
        case RendererPlan::Software:
            log::info("renderer: software, {} (SDL_RENDER_DRIVER=opengl asks for OpenGL)",
                      machine.gpuDevice ? "LIBGL_ALWAYS_SOFTWARE is set" : "no GPU in /dev/dri");
            return software(window);
        case RendererPlan::TryAccelerated:
            break;
    }
    RendererHandle renderer{SDL_CreateRenderer(window, -1, kAccelerated)};
    if (!renderer) return software(window);
    const std::string gl = glRendererName(renderer.get());
    if (!isSoftwareGl(gl)) return renderer;
    log::info("renderer: software, as OpenGL would run on '{}' (SDL_RENDER_DRIVER=opengl keeps it)",
              gl);
    renderer.reset();
    return software(window);
}

}  // namespace qp
