/*
 * Builds the manual page as one string of roff source. Fixed prose alternates with sections
 * generated from the help tables and the option list, so those parts follow the program. Table
 * text passes through roff() to be escaped; the fixed literals already carry their escapes and
 * must not pass through it again.
 */
#include "app/man_page.hpp"

#include "app/help_text.hpp"
#include "app/options.hpp"

namespace qp::app {

namespace {

// Text as roff prints it: a backslash is an escape, a hyphen would be a typographic one, and a
// line that starts with a dot or a quote would be a request.
std::string roff(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // Looks at the escaped text, where a leading backslash or hyphen is already harmless. The \&
    // prints nothing but moves the dot or quote off the start of the line. Only the first
    // character is tested, so the text must be a single line.
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

// .TP takes the next line as the tag and what follows as its indented body, so each entry is
// exactly three lines and neither column may contain a line break.
std::string paragraphs(const std::vector<HelpLine>& lines, bool boldLeft) {
    std::string text;
    for (const HelpLine& line : lines)
        text.append(".TP\n")
            .append(boldLeft ? ".B " : "")
            .append(roff(line.left))
            .append("\n")
            .append(roff(line.right))
            .append("\n");
    return text;
}

std::string options() {
    std::string text = ".SH OPTIONS\n";
    for (const OptionHelp& option : optionHelp()) {
        // Names are set in bold and the value in italics, so --level becomes \fB\-\-level\fR
        // \fIN\fR. A flag takes no value and gets no italic part.
        text.append(".TP\n\\fB").append(roff(option.names)).append("\\fR");
        if (!option.value.empty()) text.append(" \\fI").append(roff(option.value)).append("\\fR");
        text.append("\n").append(roff(option.description)).append("\n");
    }
    return text;
}

}  // namespace

std::string manPage() {
    // QP_VERSION is joined to its neighbours at compile time, so it must be a string literal.
    return ".TH QUIVERPOP 6 \"\" \"quiverpop " QP_VERSION
           "\" \"Games\"\n"
           ".SH NAME\n"
           "quiverpop \\- draw the bow, pop the bubbles, collect the candies\n"
           ".SH SYNOPSIS\n" +
           paragraphs(usageLines(), true) +
           ".SH DESCRIPTION\n"
           "A casual archery game. Hold the mouse button (or a finger) to draw the bow, aim, and "
           "let go: arrows pop the bubbles rising through the sky, and the bubbles drop what they "
           "carry \\(em candies, coins and power\\-ups. Thirty candy levels with stars, three "
           "timed challenges, a coin store, and a classic target round with a high score.\n"
           ".PP\n"
           "A flag that means nothing with the others is refused with exit status 2.\n"
           ".PP\n"
           "\\fB\\-\\-headless \\-\\-replay\\fR \\fIFILE\\fR \\fB\\-\\-verify\\fR plays the "
           "recorded round again on progress of its own, prints its result as one JSON line and "
           "exits with 0 when it equals the recorded one, 3 when it differs, 2 when the file is "
           "not a replay or is damaged, and 4 when another version of the game recorded it.\n" +
           options() + ".SH FILES\n" + paragraphs(fileLines(folderNames()), false) +
           ".PP\n"
           "\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR puts them all in \\fIDIR\\fR; autoplay without "
           "it plays in a folder of its own under \\fB$TMPDIR\\fR, removed at the end. Unset, "
           "\\fB$XDG_DATA_HOME\\fR stands for \\fI~/.local/share\\fR, "
           "\\fB$XDG_CONFIG_HOME\\fR for \\fI~/.config\\fR and \\fB$XDG_STATE_HOME\\fR for "
           "\\fI~/.local/state\\fR.\n"
           ".SH KEYS\n" +
           paragraphs(keyLines(), true);
}

}  // namespace qp::app
