/*
 * Keeps the help texts as tables of left and right columns, so that --help and the manual page can
 * lay out the same content in their own way. helpFooter pads the file and key tables into aligned
 * plain text, while other callers take the tables themselves.
 */
#include "app/help_text.hpp"

#include <algorithm>

namespace qp::app {

namespace {

// Finds the widest left column first, then pads each line to it plus two spaces. With "mouse
// button, finger" (20 characters) as the widest, "Escape" (6) gets 20 - 6 + 2 = 16 spaces, and
// both right columns start after 24 characters.
std::string aligned(const std::vector<HelpLine>& lines) {
    std::size_t width = 0;
    for (const HelpLine& line : lines) width = std::max(width, line.left.size());
    std::string text;
    for (const HelpLine& line : lines)
        text +=
            "  " + line.left + std::string(width - line.left.size() + 2, ' ') + line.right + "\n";
    return text;
}

}  // namespace

const std::vector<HelpLine>& usageLines() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<HelpLine> lines{
        {"quiverpop", "play in a window"},
        {"quiverpop --headless --autoplay --mode candy --level N --rounds K",
         "the built-in player plays candy level N"},
        {"quiverpop --headless --autoplay --mode time --challenge 30|60|90 --rounds K",
         "the built-in player plays a time challenge"},
        {"quiverpop --headless --autoplay --mode classic --rounds K",
         "the built-in player plays the classic round"},
        {"quiverpop --autoplay --mode time --challenge 90", "watch it play in a window"},
        {"quiverpop --headless --script FILE", "run the actions of a script"},
        {"quiverpop --headless --replay FILE --verify",
         "play a recorded round again and check its result"},
    };
    return lines;
}

std::vector<HelpLine> fileLines(const DataPaths& folders) {
    // Returned by value, unlike the fixed tables, because the paths depend on the folders passed
    // in.
    return {
        {"progress", folders.progressFile().string()},
        {"settings (volume, fullscreen)", folders.settingsFile().string()},
        {"the window's size and place", folders.windowStateFile().string()},
        {"the log of window runs", folders.logFile().string()},
        {"replays of the last, recent and best rounds", folders.replaysFolder().string()},
    };
}

DataPaths folderNames() {
    // The variables stay unexpanded, so these paths are for printing and not for opening files.
    return {"$XDG_DATA_HOME/quiverpop", "$XDG_CONFIG_HOME/quiverpop", "$XDG_STATE_HOME/quiverpop"};
}

const std::vector<HelpLine>& keyLines() {
    static const std::vector<HelpLine> lines{
        {"mouse button, finger", "hold to draw the bow, aim, let go to shoot"},
        {"Escape", "back; on the main menu, asks whether to leave"},
        {"F11, Alt+Enter", "fullscreen on and off"},
    };
    return lines;
}

std::string helpFooter(const DataPaths& folders) {
    return "Files (--data-dir DIR puts them all in DIR; autoplay without it plays in a folder of "
           "its own, removed at the end):\n" +
           aligned(fileLines(folders)) + "\nKeys:\n" + aligned(keyLines());
}

}  // namespace qp::app
