#include "platform/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <chrono>
#include <system_error>

namespace qp::log {

namespace {

// The log of the run before is what a player sends after a crash: the new run starts a new
// file and keeps the old one beside it.
void keepPreviousRun(const std::filesystem::path& file, spdlog::sinks::sink& console) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec))) return;
    std::filesystem::rename(file, previousRunFile(file), ec);
    if (ec) {
        console.log(spdlog::details::log_msg(
            "quiverpop", spdlog::level::warn,
            "cannot keep the previous log " + file.string() + ": " + ec.message()));
    }
}

}  // namespace

std::filesystem::path previousRunFile(const std::filesystem::path& file) {
    return file.string() + ".1";
}

void configure(bool verbose, const std::filesystem::path& file) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(verbose ? spdlog::level::debug : spdlog::level::warn);
    sinks.push_back(console);
    if (!file.empty()) {
        keepPreviousRun(file, *console);
        try {
            sinks.push_back(
                std::make_shared<spdlog::sinks::basic_file_sink_mt>(file.string(), true));
        } catch (const spdlog::spdlog_ex& e) {
            console->log(
                spdlog::details::log_msg("quiverpop", spdlog::level::warn,
                                         std::string("cannot write the log file: ") + e.what()));
        }
    }
    auto logger = std::make_shared<spdlog::logger>("quiverpop", sinks.begin(), sinks.end());
    logger->set_level(spdlog::level::debug);
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    // A warning is on disk before the next line runs; the rest within a second. A crash or a
    // kill then loses at most the last second of chatter, never the warning before it.
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    spdlog::flush_every(std::chrono::seconds(1));
}

void flush() {
    spdlog::default_logger()->flush();
}

}  // namespace qp::log
