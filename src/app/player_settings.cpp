#include "app/player_settings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/data_paths.hpp"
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

}  // namespace

PlayerSettings loadPlayerSettings(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded() || !wellFormed(json)) {
        log::warn("the settings in {} are damaged; playing with the default settings",
                  file.string());
        return {};
    }
    return {std::clamp(json.value("volume", 1.0f), 0.0f, 1.0f), json.value("fullscreen", false)};
}

bool savePlayerSettings(const std::filesystem::path& file, const PlayerSettings& settings) {
    const nlohmann::json json{{"volume", settings.volume}, {"fullscreen", settings.fullscreen}};
    return writeFileAtomically(file, json.dump(2) + "\n");
}

std::unique_ptr<AudioBackend> withVolume(std::unique_ptr<AudioBackend> backend, float volume) {
    if (volume >= 1) return backend;
    return std::make_unique<ScaledAudio>(std::move(backend), volume);
}

}  // namespace qp::app
