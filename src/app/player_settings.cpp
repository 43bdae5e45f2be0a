#include "app/player_settings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

#include "app/data_paths.hpp"
#include "platform/file_read.hpp"
#include "platform/log.hpp"

namespace qp::app {

namespace {

class ScaledAudio : public AudioBackend {
  public:
    ScaledAudio(std::unique_ptr<AudioBackend> inner, float volume)
        : inner_(std::move(inner)), volume_(volume) {}

    VoiceId start(const VoiceRequest& request) override {
        VoiceRequest scaled = request;
        scaled.volume *= volume_;
        return inner_->start(scaled);
    }
    void stop(VoiceId voice) override { inner_->stop(voice); }
    void setVolume(VoiceId voice, float volume) override {
        inner_->setVolume(voice, volume * volume_);
    }
    bool isPlaying(VoiceId voice) const override { return inner_->isPlaying(voice); }

  private:
    std::unique_ptr<AudioBackend> inner_;
    float volume_;
};

bool wellFormed(const nlohmann::json& json) {
    return json.is_object() && json.value("volume", nlohmann::json(1.0)).is_number() &&
           json.value("fullscreen", nlohmann::json(false)).is_boolean();
}

// The keys this version reads and writes; every other key is kept as it was.
constexpr const char* kKnownKeys[] = {"volume", "fullscreen"};

// A settings file is a few lines; anything larger is not one.
constexpr std::size_t kMaxSettingsBytes = 1024 * 1024;

// "<file>.damaged-YYYYmmdd-HHMMSS[-n]" (UTC), the first such name not taken.
std::filesystem::path asideName(const std::filesystem::path& file) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = file.string() + ".damaged-" + stamp;
    std::filesystem::path name = base;
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(name, ec)); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// The player may have edited the file by hand: what cannot be used is kept, never written
// over, so they can see what went wrong and take back what they wrote.
PlayerSettings keepAside(const std::filesystem::path& file, const std::string& why) {
    const std::filesystem::path aside = asideName(file);
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        log::warn(
            "the settings in {} {}; playing with the default settings ({} could not be "
            "kept aside: {})",
            file.string(), why, file.string(), ec.message());
    } else {
        log::warn("the settings in {} {}; kept them as {} and playing with the default settings",
                  file.string(), why, aside.string());
    }
    return {};
}

}  // namespace

PlayerSettings loadPlayerSettings(const std::filesystem::path& file) {
    const FileBytes read = readFileCapped(file, kMaxSettingsBytes);
    if (read.missing) return {};
    if (!read.ok) return keepAside(file, read.problem);
    const auto json = nlohmann::json::parse(read.bytes, nullptr, false);
    if (json.is_discarded() || !wellFormed(json)) return keepAside(file, "are damaged");
    PlayerSettings settings{.volume = std::clamp(json.value("volume", 1.0f), 0.0f, 1.0f),
                            .fullscreen = json.value("fullscreen", false),
                            .otherKeys = json};
    for (const char* known : kKnownKeys) settings.otherKeys.erase(known);
    return settings;
}

bool savePlayerSettings(const std::filesystem::path& file, const PlayerSettings& settings) {
    nlohmann::json json =
        settings.otherKeys.is_object() ? settings.otherKeys : nlohmann::json::object();
    json["volume"] = settings.volume;
    json["fullscreen"] = settings.fullscreen;
    return writeFileAtomically(file, json.dump(2) + "\n");
}

std::unique_ptr<AudioBackend> withVolume(std::unique_ptr<AudioBackend> backend, float volume) {
    if (volume >= 1) return backend;
    return std::make_unique<ScaledAudio>(std::move(backend), volume);
}

}  // namespace qp::app
