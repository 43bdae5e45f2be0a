/*
 * Starts, mixes and ends voices on a replaceable backend, and supplies SilentAudio, which only
 * keeps track of how long each clip would sound. AudioSystem::play finds the clip's file, starts
 * it on the backend and records it in live_ under an id of its own, so callers keep their id when
 * the backend changes. The volume setters clamp their value and then send each live voice its new
 * product.
 */
#include "platform/audio_system.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/engine.hpp"
#include "platform/file_read.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"

namespace qp {

namespace {

// A clip is a few seconds of game sound; the cap keeps a stray file from being read whole.
constexpr std::size_t kMaxClipBytes = 64 * 1024 * 1024;

// Goes from the last byte to the first because the lowest is stored first: 44 AC 00 00 gives
// 0xAC44, or 44100. The caller must make sure that count bytes exist from at onwards.
std::uint64_t littleEndian(const std::string& bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Length of an Ogg Vorbis file: the last page's sample position over the sample rate of the
// identification header. Nothing when the file is not one.
std::optional<double> oggVorbisSeconds(const std::string& bytes) {
    const std::size_t id = bytes.find("\x01vorbis");
    const std::size_t last = bytes.rfind("OggS");
    // The margins cover what is read below: four rate bytes from id + 12 and eight position bytes
    // from last + 6. A truncated file is turned away here.
    if (id == std::string::npos || last == std::string::npos || id + 16 > bytes.size() ||
        last + 14 > bytes.size())
        return std::nullopt;
    const auto rate = littleEndian(bytes, id + 12, 4);
    const auto samples = littleEndian(bytes, last + 6, 8);
    if (rate == 0) return std::nullopt;
    // 441000 samples at a rate of 44100 make 10 seconds.
    return static_cast<double>(samples) / static_cast<double>(rate);
}

}  // namespace

VoiceId SilentAudio::start(const VoiceRequest& request) {
    const double now = clock_.realTime;
    // Voices that have run out can stay in the map until the next start, which is why isPlaying
    // compares times itself.
    std::erase_if(voices_, [&](const auto& v) { return v.second.ends <= now; });
    // A loop never ends by itself, so its file is not read for a length.
    const double ends =
        request.loop ? std::numeric_limits<double>::infinity() : now + clipSeconds(request.file);
    const PlayedSound sound{request.clip, request.volume, request.loop, now};
    voices_[++last_] = {ends, sound};
    // Dropping a quarter at once spares moving the whole history for each new sound.
    if (played_.size() == kHistoryLimit)
        played_.erase(played_.begin(), played_.begin() + kHistoryLimit / 4);
    played_.push_back(sound);
    return last_;
}

void SilentAudio::setVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.sound.volume = volume;
}

bool SilentAudio::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && clock_.realTime < it->second.ends;
}

std::vector<PlayedSound> SilentAudio::sounding() const {
    std::vector<PlayedSound> now;
    for (const auto& [id, voice] : voices_) {
        if (!isPlaying(id)) continue;
        now.push_back(voice.sound);
    }
    return now;
}

double SilentAudio::clipSeconds(const std::filesystem::path& file) {
    if (auto it = lengths_.find(file); it != lengths_.end()) return it->second;
    const std::optional<double> seconds =
        oggVorbisSeconds(readFileCapped(file, kMaxClipBytes).bytes);
    if (!seconds) log::warn("cannot tell how long {} plays; taking it as silent", file.string());
    // A failure is remembered as 0 too, so its warning comes once per file; such a clip is over
    // the moment it starts.
    return lengths_[file] = seconds.value_or(0.0);
}

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), backend_(std::make_unique<SilentAudio>(engine.clock())) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Has to run before the swap: the ids in onBackend belong to the old backend.
    forgetFinished();
    std::erase_if(live_, [](const auto& v) { return !v.second.music; });
    backend_ = std::move(backend);
    // Music starts again from its beginning at its current volume, under the id its callers
    // already hold.
    for (auto& [voice, live] : live_)
        live.onBackend = backend_->start({live.clip, live.file, heard(live), true});
    // Drops music that the new backend does not report as playing.
    forgetFinished();
}

void AudioSystem::forgetFinished() {
    std::erase_if(live_, [&](const auto& v) { return !backend_->isPlaying(v.second.onBackend); });
}

void AudioSystem::setListenerVolume(float volume) {
    listener_ = std::clamp(volume, 0.0f, 1.0f);
    reapplyVolumes();
}

void AudioSystem::setMusicVolume(float volume) {
    music_ = std::clamp(volume, 0.0f, 1.0f);
    reapplyVolumes();
}

void AudioSystem::setEffectsVolume(float volume) {
    effects_ = std::clamp(volume, 0.0f, 1.0f);
    reapplyVolumes();
}

float AudioSystem::heard(const Live& voice) const {
    // An effect at 0.5 with the listener at 0.8 and effects at 0.5 is heard at 0.2.
    return voice.own * listener_ * (voice.music ? music_ : effects_);
}

void AudioSystem::reapplyVolumes() {
    forgetFinished();
    for (const auto& [voice, live] : live_) backend_->setVolume(live.onBackend, heard(live));
}

VoiceId AudioSystem::play(std::string_view clip, float volume, bool loop) {
    const std::string name(clip);
    const std::filesystem::path file = engine_.resources().soundPath(name);
    if (!clipExists(name, file)) return 0;
    // A looping voice counts as music, which decides its volume group and whether it outlives a
    // change of backend.
    Live live{0, std::clamp(volume, 0.0f, 1.0f), loop, name, file};
    live.onBackend = backend_->start({name, file, heard(live), loop});
    // Runs before the new voice is added, so that voice gets its entry even if its clip is already
    // over.
    forgetFinished();
    if (live.onBackend == 0) return 0;
    live_.emplace(++lastVoice_, std::move(live));
    return lastVoice_;
}

void AudioSystem::stop(VoiceId voice) {
    const auto it = live_.find(voice);
    // An id no longer live is ignored, so stopping a finished voice is harmless.
    if (it == live_.end()) return;
    backend_->stop(it->second.onBackend);
    live_.erase(it);
}

bool AudioSystem::isPlaying(VoiceId voice) const {
    const auto it = live_.find(voice);
    return it != live_.end() && backend_->isPlaying(it->second.onBackend);
}

bool AudioSystem::clipExists(const std::string& clip, const std::filesystem::path& file) {
    // Both answers are kept: a missing sound is logged once, and a file that appears later is not
    // noticed.
    if (auto it = known_.find(clip); it != known_.end()) return it->second;
    std::error_code ec;
    const bool exists = std::filesystem::is_regular_file(file, ec);
    if (!exists) log::error("the sound \"{}\" is missing (looked for {})", clip, file.string());
    return known_[clip] = exists;
}

}  // namespace qp
