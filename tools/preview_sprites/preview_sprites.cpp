// Rasterises SVG sprites with SDL_image's own SVG loader (the one the game uses, so its
// limits show up here too) and lays them out on one labelled contact-sheet PNG. PNG pictures
// (screenshots) go on a sheet the same way, scaled smoothly.
//
//   preview_sprites -o sheet.png [--scale 2] [--cell 192] [--cell-height 120] [--columns 6]
//                   [--bg #rrggbb] a.svg b.png ...
//
// Each picture is drawn at its own size times --scale, shrunk only when it does not fit its
// cell (--cell wide, --cell-height high, square by default). A file that fails to load or
// rasterises to nothing is reported and makes the exit status non-zero, so the tool doubles as
// a load check for the whole sprite folder.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Gives each surface a single owner, so the early returns in the drawing functions free what they
// have loaded. A null Surface stands for a failed load, since SDL and SDL_image return null then,
// and unique_ptr does not call the deleter on null.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Strip kept free at the bottom of each cell for the label. fitScale and place both subtract it,
// so they must go on agreeing or pictures would run into the text.
constexpr int kLabelHeight = 16;
constexpr int kPadding = 6;

struct Options {
    std::string output;
    std::vector<std::string> files;
    float scale = 1.0f;
    int cell = 192;
    int cellHeight = 0;  // 0: as wide as it is high
    int columns = 6;
    std::optional<SDL_Color> background;  // none: checkerboard, so translucency shows
};

// Accepts exactly seven characters, so "#ff8000" gives 255, 128, 0. The length check matters
// because sscanf alone would ignore trailing characters and would take a single digit for the last
// channel.
std::optional<SDL_Color> parseColour(const std::string& hex) {
    unsigned r = 0, g = 0, b = 0;
    if (hex.size() != 7 || std::sscanf(hex.c_str(), "#%2x%2x%2x", &r, &g, &b) != 3) {
        return std::nullopt;
    }
    return SDL_Color{static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b), 255};
}

// Whole-string numbers of a sane size only: "2x", "" or "1e30" are refused, not half read.
template <typename T>
std::optional<T> parseNumber(const char* text) {
    // An unmoved end pointer means no number was read, and a character left at it means trailing
    // text. The size limit also keeps the cast to int within range. A fraction given for an int
    // option is cut off: "2.7" becomes 2.
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno != 0 || std::abs(value) > 1e6) return std::nullopt;
    return static_cast<T>(value);
}

// Returns nothing for any bad command line, and main then prints the usage text. An option that
// comes last without its value fails its hasValue test and falls through to the leading-dash
// branch, so it is refused rather than taken for a file name.
std::optional<Options> parseOptions(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-o" && hasValue) {
            opt.output = argv[++i];
        } else if (arg == "--scale" && hasValue) {
            const auto v = parseNumber<float>(argv[++i]);
            if (!v) return std::nullopt;
            opt.scale = *v;
        } else if (arg == "--cell" && hasValue) {
            const auto v = parseNumber<int>(argv[++i]);
            if (!v) return std::nullopt;
            opt.cell = *v;
        } else if (arg == "--cell-height" && hasValue) {
            const auto v = parseNumber<int>(argv[++i]);
            if (!v) return std::nullopt;
            opt.cellHeight = *v;
        } else if (arg == "--columns" && hasValue) {
            const auto v = parseNumber<int>(argv[++i]);
            if (!v) return std::nullopt;
            opt.columns = *v;
        } else if (arg == "--bg" && hasValue) {
            opt.background = parseColour(argv[++i]);
            if (!opt.background) return std::nullopt;
        } else if (!arg.empty() && arg[0] == '-') {
            return std::nullopt;
        } else {
            opt.files.push_back(arg);
        }
    }
    // Has to wait until all arguments are read, because --cell may come after the files or after
    // --cell-height.
    if (opt.cellHeight == 0) opt.cellHeight = opt.cell;
    // The minimum of 32 keeps the drawing box positive: main takes 2 off for the gap, and a height
    // of 30 less 12 of padding and 16 of label leaves 2 pixels. At least one file and one column
    // are needed for the row division in main.
    if (opt.output.empty() || opt.files.empty() || opt.scale <= 0.0f || opt.cell < 32 ||
        opt.columns < 1 || opt.cell > 4096 || opt.cellHeight < 32 || opt.cellHeight > 4096) {
        return std::nullopt;
    }
    return opt;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Width and height 0 keep the SVG's own size; otherwise the loader fits it into the box.
Surface rasterise(const std::string& svg, int width, int height) {
    // The stream reads straight from the string's memory without copying it, so svg must outlive
    // the load. The SVG loader leaves the stream open, hence the separate close.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    Surface image(IMG_LoadSizedSVG_RW(rw, width, height));
    SDL_RWclose(rw);
    if (!image) return nullptr;
    // RGBA32 puts the bytes in the order red, green, blue, alpha on every platform, which isBlank
    // relies on.
    return Surface(SDL_ConvertSurfaceFormat(image.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Looks only at alpha, the fourth byte of each pixel, so the image must be RGBA32. Rows are
// stepped by pitch because a row may be padded beyond its pixels.
bool isBlank(SDL_Surface* image) {
    const auto* pixels = static_cast<const Uint8*>(image->pixels);
    for (int y = 0; y < image->h; ++y) {
        const Uint8* row = pixels + y * image->pitch;
        for (int x = 0; x < image->w; ++x) {
            if (row[x * 4 + 3] != 0) return false;
        }
    }
    return true;
}

// Fontconfig answers with the closest installed font, which need not be the one asked for. The two
// substitution calls fill in the pattern and must come before the match.
std::optional<std::string> findFontFile() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<std::string> file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The path belongs to match, so it is copied into the string before match is destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// Squares are counted from the area's own corner, so each cell starts with a light one. Those at
// the right and bottom edges are cut to stay inside the area: a width of 190 ends in a square 6
// wide.
void fillBackground(SDL_Surface* sheet, const SDL_Rect& area, const Options& opt) {
    if (opt.background) {
        const SDL_Color c = *opt.background;
        SDL_FillRect(sheet, &area, SDL_MapRGB(sheet->format, c.r, c.g, c.b));
        return;
    }
    constexpr int kSquare = 8;
    const Uint32 light = SDL_MapRGB(sheet->format, 236, 236, 242);
    const Uint32 dark = SDL_MapRGB(sheet->format, 200, 202, 214);
    for (int y = 0; y < area.h; y += kSquare) {
        for (int x = 0; x < area.w; x += kSquare) {
            SDL_Rect square{area.x + x, area.y + y, std::min(kSquare, area.w - x),
                            std::min(kSquare, area.h - y)};
            const bool odd = ((x + y) / kSquare) % 2 != 0;
            SDL_FillRect(sheet, &square, odd ? dark : light);
        }
    }
}

// Labels are optional: without a font, or when the text cannot be rendered, the picture stays
// unlabelled and does not count as broken.
void drawLabel(SDL_Surface* sheet, TTF_Font* font, const std::string& text, const SDL_Rect& cell) {
    if (!font) return;
    Surface label(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 30, 60, 255}));
    if (!label) return;
    SDL_Rect place{cell.x + kPadding, cell.y + cell.h - kLabelHeight, label->w, label->h};
    SDL_BlitSurface(label.get(), nullptr, sheet, &place);
}

// The biggest scale up to --scale at which a picture of that size fits its cell's box.
float fitScale(const SDL_Rect& cell, const Options& opt, int w, int h) {
    const float boxW = static_cast<float>(cell.w - 2 * kPadding);
    const float boxH = static_cast<float>(cell.h - 2 * kPadding - kLabelHeight);
    // With the default 192 cell the area is 190 square and the box 178 by 162. A 1280x720 picture
    // then gets min(1, 0.139, 0.225) = 0.139 and is drawn at 178x100.
    return std::min({opt.scale, boxW / static_cast<float>(w), boxH / static_cast<float>(h)});
}

// Centres the image in the box above the label strip and expects it to be fitted already. In a 190
// square cell a 100x50 image lands 45 from the left and 6 + (162 - 50) / 2 = 62 from the top. The
// blit blends by alpha, so the background shows through.
void place(SDL_Surface* sheet, SDL_Surface* image, const SDL_Rect& cell) {
    const int boxH = cell.h - 2 * kPadding - kLabelHeight;
    SDL_Rect at{cell.x + (cell.w - image->w) / 2, cell.y + kPadding + (boxH - image->h) / 2,
                image->w, image->h};
    SDL_BlitSurface(image, nullptr, sheet, &at);
}

std::string sizeLabel(const std::string& name, int w, int h) {
    return name + "  " + std::to_string(w) + "x" + std::to_string(h);
}

// Draws one PNG picture into its cell, scaled smoothly; returns false when it cannot be read.
bool drawPicture(SDL_Surface* sheet, TTF_Font* font, const std::string& path, const SDL_Rect& cell,
                 const Options& opt) {
    Surface loaded(IMG_Load(path.c_str()));
    // The linear stretch below needs both surfaces in the same 32-bit format, whatever the PNG was
    // stored as.
    Surface natural(loaded ? SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0)
                           : nullptr);
    if (!natural) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    const float fit = fitScale(cell, opt, natural->w, natural->h);
    // Keeps at least one pixel each way: a 2000x2 picture at a fit of 0.089 would otherwise round
    // to a height of 0.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(natural->w) * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(natural->h) * fit)));
    Surface image(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (!image || SDL_SoftStretchLinear(natural.get(), nullptr, image.get(), nullptr) != 0) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    place(sheet, image.get(), cell);
    const std::string name = std::filesystem::path(path).stem().string();
    drawLabel(sheet, font, sizeLabel(name, natural->w, natural->h), cell);
    return true;
}

// Draws one sprite into its cell; returns false when the sprite is broken.
bool drawSprite(SDL_Surface* sheet, TTF_Font* font, const std::string& path, const SDL_Rect& cell,
                const Options& opt) {
    // Only the exact lower-case extension goes the PNG way; anything else is read as SVG.
    if (std::filesystem::path(path).extension() == ".png")
        return drawPicture(sheet, font, path, cell, opt);
    const std::string name = std::filesystem::path(path).filename().string();
    const auto svg = readFile(path);
    if (!svg) {
        std::fprintf(stderr, "%s: cannot read the file\n", path.c_str());
        return false;
    }
    // The first pass, at the SVG's own size, finds out that size and shows whether anything is
    // visible at all.
    const Surface natural = rasterise(*svg, 0, 0);
    if (!natural || isBlank(natural.get())) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(),
                     natural ? "rasterises to nothing" : IMG_GetError());
        return false;
    }
    const float fit = fitScale(cell, opt, natural->w, natural->h);
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(natural->w) * fit)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(natural->h) * fit)));
    // Rasterises again from the SVG text instead of scaling the first image, so edges stay sharp
    // at any scale. The minimum of 1 above matters here too, since 0 would ask for the natural
    // size.
    const Surface image = rasterise(*svg, w, h);
    if (!image) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    place(sheet, image.get(), cell);
    // The label gives the natural size, not the size drawn on the sheet.
    drawLabel(sheet, font, sizeLabel(name.substr(0, name.size() - 4), natural->w, natural->h),
              cell);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const auto opt = parseOptions(argc, argv);
    if (!opt) {
        std::fprintf(stderr,
                     "usage: %s -o OUT.png [--scale S] [--cell PX] [--cell-height PX] "
                     "[--columns N] [--bg #rrggbb] FILE.svg|FILE.png...\n",
                     argv[0]);
        // Status 2 means a bad command line; 1 means failed start-up, a broken picture or an
        // unsaved sheet.
        return 2;
    }
    // No SDL subsystem is requested, as surfaces are plain memory, so the tool needs no display.
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "SDL start-up failed: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const auto fontFile = findFontFile();
    TTF_Font* font = fontFile ? TTF_OpenFont(fontFile->c_str(), 11) : nullptr;
    if (!font) std::fprintf(stderr, "no label font found; the sheet has no labels\n");

    const int count = static_cast<int>(opt->files.size());
    // Fewer files than columns narrow the sheet instead of leaving empty columns. Rows are rounded
    // up: 8 files in 6 columns give (8 + 5) / 6 = 2.
    const int columns = std::min(opt->columns, count);
    const int rows = (count + columns - 1) / columns;
    Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, columns * opt->cell, rows * opt->cellHeight, 32,
                                                 SDL_PIXELFORMAT_RGBA32));
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 255, 255, 255));

    int broken = 0;
    for (int i = 0; i < count; ++i) {
        // Each cell is inset by one pixel on every side, which leaves a white line two pixels wide
        // between neighbours. With the defaults, file 7 sits in column 1 of row 1, at 193, 193.
        const SDL_Rect cell{(i % columns) * opt->cell + 1, (i / columns) * opt->cellHeight + 1,
                            opt->cell - 2, opt->cellHeight - 2};
        fillBackground(sheet.get(), cell, *opt);
        // A broken file leaves its cell showing only the background and the loop goes on, so one
        // run reports them all and the sheet is still saved.
        if (!drawSprite(sheet.get(), font, opt->files[static_cast<size_t>(i)], cell, *opt)) {
            ++broken;
        }
    }
    const int saved = IMG_SavePNG(sheet.get(), opt->output.c_str());
    if (saved != 0) std::fprintf(stderr, "%s: %s\n", opt->output.c_str(), IMG_GetError());
    std::printf("%d pictures, %d broken -> %s\n", count, broken, opt->output.c_str());

    // The font must be closed before TTF_Quit shuts down the library it came from.
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return (broken == 0 && saved == 0) ? 0 : 1;
}
