/*
 * Compares the includes found in a source tree with a text that gives each folder a layer and the
 * folders it may include. The text is parsed into a graph, the graph is checked for unknown names
 * and for cycles between folders and between layers, and then each source file's includes are held
 * to what its folder can reach. Every stage appends sentences to one shared problems list and
 * carries on, so a single run reports faults of the text and of the code together.
 */
#include "structure/layer_check.hpp"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace qp::test {
namespace {

namespace fs = std::filesystem;

// Used only to word the messages; the text itself is handed to checkLayers.
const std::string kLayersFile = "src/layers.txt";

using Edges = std::map<std::string, std::set<std::string>>;

struct FolderLine {
    std::string layer;
    std::vector<std::string> includes;
    int line = 0;
};

struct LayerGraph {
    std::map<std::string, FolderLine> folders;
};

// Reads one folder per line: "game flow platform bubbles" puts flow in layer game and lets it
// include platform and bubbles. Blank and comment-only lines are skipped but still counted, so the
// reported numbers match the text.
LayerGraph readGraph(const std::string& text, std::vector<std::string>& problems) {
    LayerGraph graph;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a '#', find gives npos and substr keeps the whole line.
        std::istringstream fields(line.substr(0, line.find('#')));
        std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
        if (words.empty()) continue;
        const std::string where = kLayersFile + ":" + std::to_string(number);
        if (words.size() < 2) {
            problems.push_back(where + ": \"" + words[0] + "\" names no folder");
        } else {
            FolderLine folder{words[0], {words.begin() + 2, words.end()}, number};
            // emplace keeps the first entry, so the includes of a repeated line have no effect on
            // the graph.
            if (!graph.folders.emplace(words[1], folder).second)
                problems.push_back(where + ": " + words[1] + " has a line already");
        }
    }
    return graph;
}

// Walks the graph depth first and reports an edge that leads back to a node on the current path.
// With bubbles -> flow and flow -> bubbles, the walk starts at bubbles, the first in map order,
// and prints "bubbles -> flow -> bubbles".
void reportCycles(const Edges& edges, const std::string& what, std::vector<std::string>& problems) {
    // not_yet has to stay first: seen[...] creates missing entries with the value 0.
    enum class Seen { not_yet, on_path, done };
    std::map<std::string, Seen> seen;
    std::vector<std::string> path;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        seen[node] = Seen::on_path;
        path.push_back(node);
        if (auto out = edges.find(node); out != edges.end()) {
            for (const std::string& next : out->second) {
                if (seen[next] == Seen::not_yet) {
                    visit(next);
                } else if (seen[next] == Seen::on_path) {
                    std::string cycle;
                    // The path may have led up to the cycle from outside it, so printing starts
                    // where next stands on the path.
                    for (auto p = std::find(path.begin(), path.end(), next); p != path.end(); ++p)
                        cycle += *p + " -> ";
                    problems.push_back(kLayersFile + ": the " + what + " " + cycle + next +
                                       " form a cycle");
                }
            }
        }
        path.pop_back();
        // A finished node is not walked again, so a cycle is not repeated for each folder that
        // leads into it.
        seen[node] = Seen::done;
    };
    for (const auto& entry : edges)
        if (seen[entry.first] == Seen::not_yet) visit(entry.first);
}

// Follows edges over any number of steps. The start is in the result only if a cycle leads back to
// it, so callers compare with it separately.
std::set<std::string> reachedFrom(const Edges& edges, const std::string& start) {
    std::set<std::string> reached;
    std::vector<std::string> todo{start};
    while (!todo.empty()) {
        const std::string node = todo.back();
        todo.pop_back();
        // Only newly inserted names are queued, which ends the loop even when the graph has a
        // cycle.
        if (auto out = edges.find(node); out != edges.end())
            for (const std::string& next : out->second)
                if (reached.insert(next).second) todo.push_back(next);
    }
    return reached;
}

struct Include {
    std::string where;  // "src/FILE:LINE"
    std::string spelled;
    std::string from;  // the including file's folder
    std::string to;    // the included file's folder
};

std::string folderOf(const fs::path& file, const fs::path& root) {
    const fs::path folder = fs::relative(file.parent_path(), root);
    // A file directly in the root gets the empty name, which no line of the layers text can spell.
    return folder == "." ? std::string() : folder.generic_string();
}

// Where the compiler finds it: a quoted name beside the including file first, then from the
// root. A name found in neither, or outside the tree, is a library's and not checked here.
std::optional<fs::path> resolve(const fs::path& file, const std::string& spelled, bool quoted,
                                const fs::path& root) {
    std::vector<fs::path> candidates;
    // Normalizing turns bubbles/../flow/round.hpp into flow/round.hpp, so the target is assigned
    // to folder flow.
    if (quoted) candidates.push_back((file.parent_path() / spelled).lexically_normal());
    candidates.push_back((root / spelled).lexically_normal());
    for (const fs::path& candidate : candidates) {
        const std::string inside = candidate.lexically_relative(root).generic_string();
        if (fs::is_regular_file(candidate) && !inside.starts_with("..")) return candidate;
    }
    return std::nullopt;
}

std::vector<Include> includesOf(const fs::path& file, const fs::path& root) {
    // Anchored at the line's start, so an include behind "//" does not match, while spaces around
    // the '#' do.
    static const std::regex directive(R"re(^\s*#\s*include\s*([<"])([^>"]+)[>"])re");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, directive)) continue;
        const auto target = resolve(file, m[2].str(), m[1].str() == "\"", root);
        if (!target) continue;
        found.push_back(
            {"src/" + fs::relative(file, root).generic_string() + ":" + std::to_string(number),
             m[2].str(), folderOf(file, root), folderOf(*target, root)});
    }
    return found;
}

std::vector<fs::path> sourceFiles(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto extension = entry.path().extension();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".hpp"))
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting keeps the order of the problems stable.
    std::sort(files.begin(), files.end());
    return files;
}

// Only folders with a line of their own become targets, which is why layerEdges can look them up
// with at().
Edges folderEdges(const LayerGraph& graph, std::vector<std::string>& problems) {
    Edges edges;
    for (const auto& [folder, line] : graph.folders) {
        edges[folder];
        for (const std::string& included : line.includes) {
            if (graph.folders.contains(included))
                edges[folder].insert(included);
            else
                problems.push_back(kLayersFile + ":" + std::to_string(line.line) + ": " + folder +
                                   " includes \"" + included + "\", which has no line");
        }
    }
    return edges;
}

// Lifts folder edges to layers and drops those within one layer, which would otherwise look like a
// layer's cycle with itself. flow -> scene -> state is no folder cycle, yet with flow and state
// both in game it gives game -> scene -> game.
Edges layerEdges(const LayerGraph& graph, const Edges& folders) {
    Edges edges;
    for (const auto& [folder, included] : folders) {
        const std::string& layer = graph.folders.at(folder).layer;
        edges[layer];
        for (const std::string& other : included)
            if (graph.folders.at(other).layer != layer)
                edges[layer].insert(graph.folders.at(other).layer);
    }
    return edges;
}

}  // namespace

std::vector<std::string> checkLayers(const fs::path& sourceRoot, const std::string& layersText) {
    std::vector<std::string> problems;
    const LayerGraph graph = readGraph(layersText, problems);
    const Edges folders = folderEdges(graph, problems);
    reportCycles(folders, "folders", problems);
    reportCycles(layerEdges(graph, folders), "layers", problems);

    std::set<std::string> unlisted;
    for (const fs::path& file : sourceFiles(sourceRoot)) {
        const std::string folder = folderOf(file, sourceRoot);
        if (!graph.folders.contains(folder)) {
            // Reported once per folder, however many files it holds.
            if (unlisted.insert(folder).second)
                problems.push_back("src/" + folder + " has code but no line in " + kLayersFile);
            // Without a line there is nothing to hold the includes to, so they are not checked.
            continue;
        }
        const std::set<std::string> reached = reachedFrom(folders, folder);
        for (const Include& include : includesOf(file, sourceRoot)) {
            // Reaching is transitive: if scene lists flow, flow lists bubbles and bubbles lists
            // state, scene may include state directly.
            if (include.to == folder || reached.contains(include.to)) continue;
            problems.push_back(include.where + " includes \"" + include.spelled + "\", but " +
                               kLayersFile + " does not let " + folder + " reach " +
                               (include.to.empty() ? "the top of src/" : include.to));
        }
    }
    return problems;
}

}  // namespace qp::test
