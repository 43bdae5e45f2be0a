/*
 * Runs the engine's audio through the SDL backend, with the driver picked by an environment
 * variable so that no real sound device is needed. Each fixture test sets the variable first and
 * then opens the backend, since the driver is chosen at opening. Voice ids tell the outcome: 0
 * means that nothing started. The last test loads the mixer library directly, without an engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio_system.hpp"
#include "platform/sdl/mixer_library.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before setenv runs, because setenv may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An absent variable differs from an empty one, so it is unset again rather than set to
        // "".
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

class SdlAudioTest : public test::EngineTest {
  protected:
    void useSdlAudio() { engine_.audio().setBackend(openSdlAudio(engine_.clock())); }
    AudioSystem& audio() { return engine_.audio(); }
};

TEST_F(SdlAudioTest, ClipsPlayOnTheMixerUntilStopped) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    useSdlAudio();
    // The silent backend also hands out non-zero voices that count as playing, so without this
    // check much of the test could pass with no mixer at all.
    ASSERT_EQ(dynamic_cast<SilentAudio*>(&audio().backend()), nullptr) << "no mixer opened";
    const VoiceId loop = audio().play("swoosh", 1, true);
    const VoiceId once = audio().play("pop", 0.5f, false);
    ASSERT_NE(loop, 0u);
    ASSERT_NE(once, 0u);
    EXPECT_NE(loop, once);
    EXPECT_TRUE(audio().isPlaying(loop));
    audio().stop(loop);
    EXPECT_FALSE(audio().isPlaying(loop));
    audio().setListenerVolume(0);
    EXPECT_TRUE(audio().isPlaying(once)) << "muted is not stopped";
}

TEST_F(SdlAudioTest, OneTuneStreamsAtATime) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    useSdlAudio();
    const VoiceId first = audio().play("music_loop", 0.6f, true);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(audio().isPlaying(first));
    // The same tune at the same volume still gets a voice of its own, which takes over from the
    // first.
    const VoiceId second = audio().play("music_loop", 0.6f, true);
    EXPECT_TRUE(audio().isPlaying(second));
    EXPECT_FALSE(audio().isPlaying(first));
    const VoiceId click = audio().play("click", 1, false);
    EXPECT_TRUE(audio().isPlaying(click));
    EXPECT_TRUE(audio().isPlaying(second)) << "a clip plays over the tune";
}

TEST_F(SdlAudioTest, WithoutASoundDeviceTheGameCarriesOnSilently) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    useSdlAudio();
    EXPECT_NE(dynamic_cast<SilentAudio*>(&audio().backend()), nullptr);
    const VoiceId voice = audio().play("pop", 1, false);
    EXPECT_NE(voice, 0u);
    EXPECT_TRUE(audio().isPlaying(voice));
}

TEST_F(SdlAudioTest, AClipThatWillNotLoadIsNotPlayed) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    useSdlAudio();
    // Goes straight to the backend with a file path, here a Markdown file instead of a sound,
    // bypassing play().
    const VoiceId voice = audio().backend().start(
        {.clip = "broken", .file = QP_TEST_ASSETS "/sounds/README.md", .volume = 1, .loop = false});
    EXPECT_EQ(voice, 0u);
}

// The sound library is loaded when the device opens; where it cannot be, the reason names the
// file, and the game plays silently as without a device.
TEST(MixerLibraryTest, AMissingLibraryIsNamedAndNothingIsLoaded) {
    std::string problem;
    EXPECT_FALSE(loadMixerLibrary("libquiverpop-no-such-mixer.so.0", problem));
    EXPECT_NE(problem.find("libquiverpop-no-such-mixer.so.0"), std::string::npos) << problem;
    // The string still holds the message from the failed load, so finding it empty afterwards
    // shows that a successful load clears it.
    EXPECT_NE(mixerLibrary(problem), nullptr) << problem;
    EXPECT_TRUE(problem.empty()) << problem;
}

}  // namespace
}  // namespace qp
