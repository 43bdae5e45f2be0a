/*
 * Returns the mixer backend if it opens, otherwise a silent one built on the clock.
 */
#include "platform/sdl/sdl_audio.hpp"

#include "platform/sdl/mixer_audio.hpp"

namespace qp {

std::unique_ptr<AudioBackend> openSdlAudio(const Clock& clock) {
    if (auto mixer = MixerAudio::open()) return mixer;
    return std::make_unique<SilentAudio>(clock);
}

}  // namespace qp
