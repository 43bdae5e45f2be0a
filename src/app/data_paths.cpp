#include "app/data_paths.hpp"

#include <cstdlib>
#include <system_error>

namespace qp::app {

namespace {

std::filesystem::path absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path p(value);
    // Relative base directories are to be ignored.
    return p.is_absolute() ? p : std::filesystem::path{};
}

std::filesystem::path executableFolder() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : self.parent_path();
}

}  // namespace

std::filesystem::path progressFolder(const std::filesystem::path& fromCommandLine) {
    if (!fromCommandLine.empty()) return fromCommandLine;
    if (auto xdg = absoluteEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "quiverpop";
    if (auto home = absoluteEnv("HOME"); !home.empty())
        return home / ".local" / "share" / "quiverpop";
    return std::filesystem::current_path() / "quiverpop-data";
}

std::filesystem::path assetsFolder(const std::filesystem::path& fromCommandLine) {
    if (!fromCommandLine.empty()) return fromCommandLine;
    std::error_code ec;
    const auto installed = executableFolder() / ".." / "share" / "quiverpop";
    if (std::filesystem::is_directory(installed / "sprites", ec)) return installed;
    return QP_SOURCE_ASSETS;
}

}  // namespace qp::app
