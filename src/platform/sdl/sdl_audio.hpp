#pragma once

#include <memory>

#include "platform/audio_system.hpp"

namespace qp {

struct Clock;

// The sound card through SDL_mixer: clips are played on mixer channels, tunes (clips whose
// name starts with "music", such as "music_loop") are streamed as music. When there is no
// sound device this says so once in the log and gives a silent backend, so the game carries on.
std::unique_ptr<AudioBackend> openSdlAudio(const Clock& clock);

}  // namespace qp
