#pragma once

#include <spdlog/spdlog.h>

#include <filesystem>

// The platform log: diagnostics as free text for whoever reads the log, never shown to the
// player.
namespace qp::log {

template <class... Args>
void info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::info(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::error(fmt, std::forward<Args>(args)...);
}
template <class... Args>
void debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    spdlog::debug(fmt, std::forward<Args>(args)...);
}

// Log to standard error (verbose or not) and, when a path is given, to that file as well.
// The file of the previous run is kept as previousRunFile(file). Warnings and errors reach
// the file at once, everything else within a second.
void configure(bool verbose, const std::filesystem::path& file = {});
std::filesystem::path previousRunFile(const std::filesystem::path& file);
void flush();

}  // namespace qp::log
