/*
 * Loads and saves the player's JSON settings, and scales an audio backend by the overall volume.
 * Loading goes through a size-capped read, a parse without exceptions and a check of the two
 * oldest-style keys, volume and fullscreen; failing any of these moves the file aside and gives
 * defaults, while a bad settings-screen key costs only itself. Unknown keys travel in otherKeys
 * from load to save, so a caller has to save the same PlayerSettings it loaded for them to
 * survive. withVolume stands apart and wraps a backend it takes ownership of.
 */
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
        // The request arrives const, so the scaling is done on a copy and the caller's own volume
        // stays as it was.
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
constexpr const char* kKnownKeys[] = {"volume",         "fullscreen",          "music_volume",
                                      "effects_volume", "pause_on_focus_loss", "aim_guide",
                                      "reduced_motion"};

// A settings-screen key: absent is its default without a word; present, it must be of its kind
// and in its range.
void readVolume(const nlohmann::json& json, const char* key, float& into,
                const std::filesystem::path& file) {
    if (!json.contains(key)) return;
    const nlohmann::json& value = json[key];
    if (value.is_number()) {
        const double v = value.get<double>();
        if (v >= 0 && v <= 1) {
            into = static_cast<float>(v);
            return;
        }
    }
    // Here into still holds the default from PlayerOptions, which is why it can be logged as the
    // value in use. A music_volume of 1.5 ends here, whereas the overall volume of 1.5 is clamped
    // to 1.
    log::warn("\"{}\" in {} is {}, not a volume from 0 to 1; it is {} instead", key, file.string(),
              value.dump(), into);
}

void readSwitch(const nlohmann::json& json, const char* key, bool& into,
                const std::filesystem::path& file) {
    if (!json.contains(key)) return;
    const nlohmann::json& value = json[key];
    if (value.is_boolean()) {
        into = value.get<bool>();
        return;
    }
    log::warn("\"{}\" in {} is {}, not true or false; it is {} instead", key, file.string(),
              value.dump(), into);
}

PlayerOptions optionsIn(const nlohmann::json& json, const std::filesystem::path& file) {
    PlayerOptions o;
    o.fullscreen = json.value("fullscreen", false);
    readVolume(json, "music_volume", o.musicVolume, file);
    readVolume(json, "effects_volume", o.effectsVolume, file);
    readSwitch(json, "pause_on_focus_loss", o.pauseOnFocusLoss, file);
    readSwitch(json, "aim_guide", o.aimGuide, file);
    readSwitch(json, "reduced_motion", o.reducedMotion, file);
    return o;
}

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
    // symlink_status does not follow links, so a dangling link also counts as taken. A second
    // damaged file within one second gets "-1", the next "-2". A status that cannot be read counts
    // as not existing and ends the loop.
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(name, ec)); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// The player may have edited the file by hand: what cannot be used is kept, never written
// over, so they can see what went wrong and take back what they wrote.
PlayerSettings keepAside(const std::filesystem::path& file, const std::string& why) {
    const std::filesystem::path aside = asideName(file);
    std::error_code ec;
    // asideName only appends to the path, so the rename stays within one directory. The free name
    // matters because a POSIX rename silently replaces an existing target.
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
    // Tested before ok, so a first run without a file gives the defaults with no warning and no
    // rename.
    if (read.missing) return {};
    if (!read.ok) return keepAside(file, read.problem);
    const auto json = nlohmann::json::parse(read.bytes, nullptr, false);
    if (json.is_discarded() || !wellFormed(json)) return keepAside(file, "are damaged");
    PlayerSettings settings{.volume = std::clamp(json.value("volume", 1.0f), 0.0f, 1.0f),
                            .options = optionsIn(json, file),
                            .otherKeys = json};
    // otherKeys begins as a copy of the whole object; what is left after the erasing is just the
    // unknown keys. A new setting belongs in kKnownKeys too, or its old value is carried along
    // here as if unknown.
    for (const char* known : kKnownKeys) settings.otherKeys.erase(known);
    return settings;
}

bool savePlayerSettings(const std::filesystem::path& file, const PlayerSettings& settings) {
    // Starts from the unknown keys and sets the known ones over them, so a known key that slipped
    // into otherKeys loses to the current setting.
    nlohmann::json json =
        settings.otherKeys.is_object() ? settings.otherKeys : nlohmann::json::object();
    const PlayerOptions& o = settings.options;
    json["volume"] = settings.volume;
    json["fullscreen"] = o.fullscreen;
    json["music_volume"] = o.musicVolume;
    json["effects_volume"] = o.effectsVolume;
    json["pause_on_focus_loss"] = o.pauseOnFocusLoss;
    json["aim_guide"] = o.aimGuide;
    json["reduced_motion"] = o.reducedMotion;
    return writeFileAtomically(file, json.dump(2) + "\n");
}

std::unique_ptr<AudioBackend> withVolume(std::unique_ptr<AudioBackend> backend, float volume) {
    // At full volume there is nothing to scale, so the backend comes back unwrapped; a value above
    // 1 does not amplify.
    if (volume >= 1) return backend;
    return std::make_unique<ScaledAudio>(std::move(backend), volume);
}

}  // namespace qp::app
