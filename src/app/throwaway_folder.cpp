/*
 * Makes a temporary folder with a unique name and ties its life to an object. A path_ that is not
 * empty means ownership: it is set only once the folder exists, a move empties it in the source,
 * and remove() acts on nothing else. A failed creation leaves a reason in problem_ instead.
 */
#include "app/throwaway_folder.hpp"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/log.hpp"

namespace qp::app {

namespace fs = std::filesystem;

ThrowawayFolder::ThrowawayFolder(std::string_view name) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        problem_ = "no temporary folder: " + ec.message();
        return;
    }
    std::string pattern = (base / name).string() + "-XXXXXX";
    // mkdtemp writes the real name over the six X's in the buffer, so `pattern` holds the folder's
    // path afterwards.
    if (!::mkdtemp(pattern.data())) {
        problem_ = "cannot make a folder in " + base.string() + ": " + std::strerror(errno);
        return;
    }
    path_ = pattern;
}

ThrowawayFolder::~ThrowawayFolder() {
    remove();
}

// A plain move may leave the source path in an unspecified state; the exchange makes it empty, so
// two objects never delete one folder.
ThrowawayFolder::ThrowawayFolder(ThrowawayFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})), problem_(std::move(other.problem_)) {}

ThrowawayFolder& ThrowawayFolder::operator=(ThrowawayFolder&& other) noexcept {
    if (this != &other) {
        // The folder held so far goes first. Without the self-check above, assigning an object to
        // itself would delete its own folder.
        remove();
        path_ = std::exchange(other.path_, {});
        problem_ = std::move(other.problem_);
    }
    return *this;
}

void ThrowawayFolder::remove() {
    if (path_.empty()) return;
    // With the error code a failed removal is logged and not thrown, which matters in a destructor
    // and a noexcept move.
    std::error_code ec;
    fs::remove_all(path_, ec);
    if (ec) log::warn("cannot remove the throwaway folder {}: {}", path_.string(), ec.message());
    path_.clear();
}

}  // namespace qp::app
