#include "platform/log.hpp"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace qp::log {

void configure(bool verbose, const std::filesystem::path& file) {
    std::vector<spdlog::sink_ptr> sinks;
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(verbose ? spdlog::level::debug : spdlog::level::warn);
    sinks.push_back(console);
    if (!file.empty()) {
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
    spdlog::set_default_logger(logger);
}

}  // namespace qp::log
