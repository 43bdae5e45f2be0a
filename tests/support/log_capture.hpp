#pragma once

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qp::test {

// Sends the log to memory for the life of the object, so a test can read what was logged.
// Debug and up are kept: a test must not miss a line because of the level a player runs at.
class LogCapture {
  public:
    explicit LogCapture(std::size_t capacity = 64)
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(capacity)),
          previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(std::move(logger));
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Oldest first, as the log would print them.
    std::vector<std::string> lines() const { return sink_->last_formatted(); }

    bool contains(std::string_view text) const {
        const std::vector<std::string> all = lines();
        return std::any_of(all.begin(), all.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    }

    // Warnings and errors whose message holds `text`, oldest first; "" matches them all.
    std::vector<std::string> warningMessagesNaming(std::string_view text) const {
        std::vector<std::string> found;
        for (const auto& message : sink_->last_raw()) {
            const std::string_view payload(message.payload.data(), message.payload.size());
            if (message.level >= spdlog::level::warn && payload.find(text) != payload.npos)
                found.emplace_back(payload);
        }
        return found;
    }
    std::size_t warningsNaming(std::string_view text) const {
        return warningMessagesNaming(text).size();
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace qp::test
