// Renders the scalable icon at one size through SDL_image, the same SVG rasteriser the game
// uses for its art: quiverpop_render_icon SVG SIZE PNG.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SVG SIZE PNG\n", argv[0]);
        return 2;
    }
    const int size = std::stoi(argv[2]);
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, size, size) : nullptr;
    if (in) SDL_RWclose(in);
    if (!icon) {
        std::fprintf(stderr, "cannot render %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    const bool saved = IMG_SavePNG(icon, argv[3]) == 0;
    if (!saved) std::fprintf(stderr, "cannot write %s: %s\n", argv[3], SDL_GetError());
    SDL_FreeSurface(icon);
    return saved ? 0 : 1;
}
