#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qp::test {

// Holds the includes of a source tree to the graph of its layers file (src/layers.txt): each
// folder includes only what its line reaches, the folders and the layers form no cycle, every
// folder with code has a line. Returns one sentence per problem, naming the file and line.
std::vector<std::string> checkLayers(const std::filesystem::path& sourceRoot,
                                     const std::string& layersText);

}  // namespace qp::test
