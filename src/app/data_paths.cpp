#include "app/data_paths.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/log.hpp"

namespace qp::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "quiverpop";

fs::path absoluteVariable(const EnvironmentLookup& environment, const char* name) {
    const char* value = environment(name);
    if (!value || !*value) return {};
    fs::path p(value);
    // A relative base directory is invalid and ignored, as if it were not set.
    return p.is_absolute() ? p : fs::path{};
}

fs::path baseFolder(const EnvironmentLookup& environment, const char* variable,
                    const fs::path& underHome) {
    if (auto xdg = absoluteVariable(environment, variable); !xdg.empty()) return xdg / kFolderName;
    if (auto home = absoluteVariable(environment, "HOME"); !home.empty())
        return home / underHome / kFolderName;
    return fs::current_path() / "quiverpop-data";
}

fs::path executableFolder() {
    std::error_code ec;
    const auto self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : self.parent_path();
}

// The contents reach the disk before the rename, so that a power cut cannot leave the
// renamed file empty.
bool writeDurably(const fs::path& file, std::string_view contents) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    bool written = std::fwrite(contents.data(), 1, contents.size(), out) == contents.size();
    written = std::fflush(out) == 0 && written;
    written = ::fsync(fileno(out)) == 0 && written;
    return std::fclose(out) == 0 && written;
}

}  // namespace

const char* processEnvironment(const char* name) {
    return std::getenv(name);
}

DataPaths dataPaths(const fs::path& fromCommandLine, const EnvironmentLookup& environment) {
    if (!fromCommandLine.empty()) return {fromCommandLine, fromCommandLine, fromCommandLine};
    return {baseFolder(environment, "XDG_DATA_HOME", fs::path(".local") / "share"),
            baseFolder(environment, "XDG_CONFIG_HOME", ".config"),
            baseFolder(environment, "XDG_STATE_HOME", fs::path(".local") / "state")};
}

fs::path progressFolder(const fs::path& fromCommandLine) {
    return dataPaths(fromCommandLine).progress;
}

fs::path assetsFolder(const fs::path& fromCommandLine) {
    if (!fromCommandLine.empty()) return fromCommandLine;
    const fs::path self = executableFolder();
    // Only the binary that was built here reads the source tree: an installed one that did would
    // hide a broken install on the machine it was built on, and find nothing anywhere else.
    std::error_code ec;
    if (fs::equivalent(self, QP_BUILD_BINARY_DIR, ec)) {
        log::debug("assets from the source tree {}", QP_SOURCE_ASSETS);
        return QP_SOURCE_ASSETS;
    }
    const fs::path installed = (self / QP_ASSETS_FROM_BINARY).lexically_normal();
    if (fs::is_directory(installed, ec)) {
        log::debug("assets from the installed folder {}", installed.string());
    } else {
        log::error(
            "the game's data is not installed where this binary looks for it, {}; give "
            "--assets DIR",
            installed.string());
    }
    return installed;
}

bool writeFileAtomically(const fs::path& file, std::string_view contents) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    fs::path temporary = file;
    temporary += ".tmp";
    if (!writeDurably(temporary, contents)) {
        log::warn("cannot write {}: {}", temporary.string(), std::strerror(errno));
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        log::warn("cannot replace {}: {}", file.string(), ec.message());
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace qp::app
