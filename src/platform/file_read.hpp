#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace qp {

struct FileBytes {
    bool ok = false;
    bool missing = false;  // there is no file of that name
    std::string bytes;
    std::string problem;  // when not ok, reads after the file name: "is a directory"
};

// Reads a whole file that must be a regular file of at most `maxBytes`. A directory, a device
// such as /dev/zero, a pipe or a file over the cap is refused without reading it, so no file
// can stall the game or fill its memory. Never throws.
FileBytes readFileCapped(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace qp
