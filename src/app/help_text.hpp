#pragma once

#include <string>
#include <vector>

#include "app/data_paths.hpp"

namespace qp::app {

// What --help and the man page tell besides the options: how the game is started, where it
// keeps its files and which keys do what. Both are written from these tables.
struct HelpLine {
    std::string left;
    std::string right;
};

// The ways to start the game, each with what it does.
const std::vector<HelpLine>& usageLines();
// Each kind of file the game keeps, with the folder it is in; `folders` says which folders.
std::vector<HelpLine> fileLines(const DataPaths& folders);
// The folders as the environment names them, for a page that is read on any machine; unset,
// they stand for ~/.local/share, ~/.config and ~/.local/state.
DataPaths folderNames();
const std::vector<HelpLine>& keyLines();

// The end of --help: the files (in the folders of this run) and the keys.
std::string helpFooter(const DataPaths& folders);

}  // namespace qp::app
