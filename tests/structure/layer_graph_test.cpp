/*
 * Runs the layer checker on the real sources, then on small trees written to a temporary
 * directory. The real sources must give no problems at all. Each small case starts from one shared
 * tree and graph that agree with each other, swaps in its own layers text or files, and names a
 * part of the one problem this should cause. The unchanged tree is a case too, which shows that
 * the problems in the others come from their changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "structure/layer_check.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(LayerGraphTest, TheSourcesKeepToTheirLayersAndFolders) {
    // The sources are read where QP_TEST_SOURCES points, and the layers text comes from the same
    // root that is scanned.
    std::ifstream in(fs::path(QP_TEST_SOURCES) / "layers.txt");
    ASSERT_TRUE(in) << "src/layers.txt cannot be read";
    const std::string layers{std::istreambuf_iterator<char>(in), {}};
    const auto problems = test::checkLayers(QP_TEST_SOURCES, layers);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// A small tree of four layers that keeps to its graph, and one change to it per case.
const std::string kLayers =
    "# layer folder includes\n"
    "platform platform\n"
    "platform_sdl platform/sdl platform\n"
    "game state platform\n"
    "game bubbles platform state\n"
    "game flow platform bubbles\n"
    "scene scene flow\n";

// Holds forms the checker must cope with: a library include, a commented-out include that would
// break the graph if it counted, a '#' set apart from its keyword, a quoted name found beside its
// includer, and an angle-bracket name found from the root.
const std::map<std::string, std::string> kTree = {
    {"platform/engine.hpp", "#pragma once\n#include <vector>\n"},
    {"platform/engine.cpp", "#include \"platform/engine.hpp\"\n// #include \"flow/round.hpp\"\n"},
    {"platform/sdl/window.cpp", "#include \"platform/engine.hpp\"\n"},
    {"state/fields.hpp", "#include \"platform/engine.hpp\"\n"},
    {"bubbles/spawner.hpp", "#include \"state/fields.hpp\"\n"},
    {"flow/round.hpp", "#  include \"bubbles/spawner.hpp\"\n#include \"round_parts.hpp\"\n"},
    {"flow/round_parts.hpp", ""},
    // Through flow and bubbles, the scene reaches the shared state.
    {"scene/main.cpp", "#include \"flow/round.hpp\"\n#include <state/fields.hpp>\n"},
};

// The layers text replaces the shared one entirely, while changedFiles is laid over the shared
// tree file by file.
struct LayerCase {
    const char* what;
    std::string layers;
    std::map<std::string, std::string> changedFiles;
    const char* expected;  // a part of the one problem found, or "" for none
};

class LayerCheckTest : public testing::TestWithParam<LayerCase> {};

TEST_P(LayerCheckTest, FindsWhatBreaksTheGraph) {
    const LayerCase& c = GetParam();
    test::TempDir root;
    auto files = kTree;
    // Replaces a file of the shared tree or adds a new one; none can be removed.
    for (const auto& [path, text] : c.changedFiles) files[path] = text;
    for (const auto& [path, text] : files) {
        fs::create_directories((root.path() / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // checkLayers reads it.
        std::ofstream(root.path() / path) << text;
    }
    const auto problems = test::checkLayers(root.path(), c.layers);
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(problems.empty()) << c.what << ":\n" << joined(problems);
    } else {
        // Exactly one problem is required, so a change that also sets off a second message fails.
        // Being an ASSERT, it also stops the test before problems[0] is read from an empty list.
        ASSERT_EQ(problems.size(), 1u) << c.what << ":\n" << joined(problems);
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.what << ": " << problems[0];
    }
}

// Each case is built to cause a single problem. An included file has to exist to be checked, hence
// the empty platform/sdl/window.hpp. The layer cycle case rewrites scene/main.cpp because its
// graph no longer lets scene reach flow. The second line for bubbles names flow, which would also
// close a cycle if it were merged into the first. The blank line before the include in
// bubbles/spawner.hpp makes the expected line number 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerCheckTest,
    testing::Values(
        LayerCase{"the tree as it is", kLayers, {}, ""},
        LayerCase{"an include up a layer",
                  kLayers,
                  {{"platform/engine.cpp", "#include \"state/fields.hpp\"\n"}},
                  "src/platform/engine.cpp:1 includes \"state/fields.hpp\", but src/layers.txt "
                  "does not let platform reach state"},
        LayerCase{"the core reaching a backend beside it by a name of its own folder",
                  kLayers,
                  {{"platform/engine.cpp", "#include \"sdl/window.hpp\"\n"},
                   {"platform/sdl/window.hpp", ""}},
                  "does not let platform reach platform/sdl"},
        LayerCase{"a game folder reaching one above it in the graph",
                  kLayers,
                  {{"bubbles/spawner.hpp", "\n#include \"flow/round.hpp\"\n"}},
                  "src/bubbles/spawner.hpp:2 includes \"flow/round.hpp\""},
        LayerCase{"the same by a path from its own folder",
                  kLayers,
                  {{"bubbles/spawner.hpp", "#include \"../flow/round.hpp\"\n"}},
                  "does not let bubbles reach flow"},
        LayerCase{"a folder with a second line",
                  kLayers + "game bubbles flow\n",
                  {},
                  "has a line already"},
        LayerCase{"a cycle between game folders",
                  "platform platform\nplatform_sdl platform/sdl platform\n"
                  "game state platform\ngame bubbles state flow\ngame flow bubbles\n"
                  "scene scene flow\n",
                  {},
                  "the folders bubbles -> flow -> bubbles form a cycle"},
        LayerCase{"a cycle between layers through folders that form none",
                  "platform platform\nplatform_sdl platform/sdl platform\n"
                  "game state platform\ngame bubbles platform state\n"
                  "game flow platform bubbles scene\nscene scene state\n",
                  {{"scene/main.cpp", "#include <state/fields.hpp>\n"}},
                  "the layers game -> scene -> game form a cycle"},
        LayerCase{"a folder with code and no line",
                  kLayers,
                  {{"store/shop.cpp", "#include \"flow/round.hpp\"\n"}},
                  "src/store has code but no line in src/layers.txt"},
        LayerCase{"a line naming a folder that has none",
                  kLayers + "game store flwo\n",
                  {{"store/shop.cpp", ""}},
                  "store includes \"flwo\", which has no line"}));

}  // namespace
}  // namespace qp
