/*
 * Asks fontconfig for the file behind each pattern in turn and stops at the first whose family is
 * the one asked for. The display font's search runs on a thread of its own behind a shared future.
 * Whichever of lookForDisplayFontAhead and displayFont is called first starts it, and displayFont
 * blocks until it has finished.
 */
#include "platform/sdl/font_finder.hpp"

#include <fontconfig/fontconfig.h>

#include <future>
#include <memory>
#include <string_view>

namespace qp {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

struct Match {
    std::filesystem::path file;
    bool sameFamily = false;
};

std::optional<Match> match(const char* choice) {
    Pattern wanted{FcNameParse(reinterpret_cast<const FcChar8*>(choice))};
    if (!wanted) return std::nullopt;
    // FcFontMatch expects a pattern that has been through both substitutions.
    FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    Pattern found{FcFontMatch(nullptr, wanted.get(), &result)};
    if (!found || result != FcResultMatch) return std::nullopt;

    FcChar8* file = nullptr;
    if (FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return std::nullopt;
    FcChar8* wantedFamily = nullptr;
    FcChar8* foundFamily = nullptr;
    // A match alone does not prove the family is installed, since fontconfig offers its nearest
    // font instead: a request for Quicksand may return DejaVu Sans, and this is then false.
    const bool same =
        FcPatternGetString(wanted.get(), FC_FAMILY, 0, &wantedFamily) == FcResultMatch &&
        FcPatternGetString(found.get(), FC_FAMILY, 0, &foundFamily) == FcResultMatch &&
        FcStrCmpIgnoreCase(wantedFamily, foundFamily) == 0;
    return Match{reinterpret_cast<const char*>(file), same};
}

}  // namespace

std::optional<std::filesystem::path> findFont(std::span<const char* const> choices) {
    if (!FcInit()) return std::nullopt;
    std::optional<Match> last;
    for (const char* choice : choices) {
        last = match(choice);
        if (last && last->sameFamily) return last->file;
    }
    // Holds the final choice's answer only; a substitute offered for an earlier choice has been
    // overwritten.
    if (last) return last->file;
    return std::nullopt;
}

namespace {

std::shared_future<std::optional<std::filesystem::path>> displayFontSearch() {
    static const std::shared_future<std::optional<std::filesystem::path>> search =
        std::async(std::launch::async, [] { return findFont(kDisplayFontChoices); }).share();
    return search;
}

}  // namespace

void lookForDisplayFontAhead() {
    displayFontSearch();
}

std::optional<std::filesystem::path> displayFont() {
    return displayFontSearch().get();
}

}  // namespace qp
