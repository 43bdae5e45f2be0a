/*
 * Drives audio sources against a backend that records sounds, then compares what was started with
 * what is still sounding. The volume that reaches the backend is the source's own volume times the
 * listener volume, and for a one-shot times its scale as well. The fixture installs the recording
 * backend before a test body runs, so a sound started by a loading scene is caught too.
 */
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_source.hpp"
#include "platform/audio_system.hpp"
#include "platform/game_object.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;

class AudioTest : public EngineTest {
  protected:
    AudioTest() {
        auto silent = std::make_unique<SilentAudio>(engine_.clock());
        // Taken before the move, which empties the unique_ptr. The audio system owns the backend
        // from then on, so this pointer is good only until another backend is set.
        heard = silent.get();
        engine_.audio().setBackend(std::move(silent));
    }

    // Reuses an object that already has the name and adds one more source to it, so two calls with
    // "menu" give two sources on one object.
    AudioSource& source(const std::string& object, const std::string& clip) {
        GameObject* o = scene().find(object);
        return (o ? *o : scene().create(object)).addComponent<AudioSource>(clip);
    }
    std::vector<std::string> soundingClips() const {
        std::vector<std::string> clips;
        for (const PlayedSound& s : heard->sounding()) clips.push_back(s.clip);
        return clips;
    }

    SilentAudio* heard = nullptr;
};

TEST_F(AudioTest, ListenerVolumeScalesWhatStartsAndWhatIsPlaying) {
    scene().load([](Scene& s) {
        auto& music = s.create("bgsound").addComponent<AudioSource>("music_loop");
        music.setLoop(true);
        music.setVolume(0.8f);
        // Set while the scene is loading, so the music is already the first recorded sound without
        // a call to play.
        music.setPlayOnAwake(true);
    });
    AudioSource& click = source("soundbtn", "click");
    ASSERT_EQ(heard->played().size(), 1u);
    EXPECT_FLOAT_EQ(heard->played()[0].volume, 0.8f);

    engine_.audio().setListenerVolume(0);
    click.play();
    ASSERT_EQ(heard->played().size(), 2u);
    EXPECT_EQ(heard->played()[1].clip, "click");
    EXPECT_EQ(heard->played()[1].volume, 0.0f);
    // The music is the front entry, as it started first. Its level follows the listener to 0 and
    // returns to 0.8 below, so the source's own volume is not lost on the way.
    EXPECT_EQ(heard->sounding().front().volume, 0.0f);

    engine_.audio().setListenerVolume(1);
    EXPECT_FLOAT_EQ(heard->sounding().front().volume, 0.8f);
    // Values above 1 are clamped to 1.
    engine_.audio().setListenerVolume(3);
    EXPECT_EQ(engine_.audio().listenerVolume(), 1.0f);
}

TEST_F(AudioTest, PlayOneShotPlaysTheGivenClipBesideTheOwnOne) {
    AudioSource& arrow = source("arrow", "draw");
    arrow.setVolume(0.5f);
    arrow.playOneShot("target_hit", 0.5f);
    ASSERT_EQ(heard->played().size(), 1u);
    EXPECT_EQ(heard->played()[0].clip, "target_hit");
    // The source's volume times the scale of the shot: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(heard->played()[0].volume, 0.25f);
    EXPECT_FALSE(heard->played()[0].loop);
    // A one-shot does not count as the source playing; only its own clip does.
    EXPECT_FALSE(arrow.isPlaying());

    arrow.play();
    // The second play replaces the first, so "draw" is sounding once in the list below.
    arrow.play();
    EXPECT_TRUE(arrow.isPlaying());
    EXPECT_EQ(soundingClips(), (std::vector<std::string>{"target_hit", "draw"}));
    // draw.ogg lasts half a second.
    frames(24);
    EXPECT_TRUE(arrow.isPlaying());
    // 24 frames fall short of the half second, and 36 in all go past it.
    frames(12);
    EXPECT_FALSE(arrow.isPlaying());
    EXPECT_TRUE(soundingClips().empty());
}

TEST_F(AudioTest, ALoopEndsWithItsSourceWhileAClickPlaysOn) {
    AudioSource& music = source("menu", "music_loop");
    music.setLoop(true);
    music.play();
    source("menu", "click").play();
    // Switching the object off ends the loop only; the click on the same object is left to finish.
    scene().find("menu")->setActive(false);
    EXPECT_EQ(soundingClips(), (std::vector<std::string>{"click"}));
}

// The game starts silent and is given its sound device once the window is open: the music
// started meanwhile goes on there, at its volume, and its source still owns it; a click half
// played is not played again.
TEST_F(AudioTest, TheMusicCarriesOverToASoundDeviceGivenLater) {
    AudioSource& music = source("menu", "music_loop");
    music.setLoop(true);
    music.setVolume(0.5f);
    music.play();
    source("button", "click").play();

    auto device = std::make_unique<SilentAudio>(engine_.clock());
    // The earlier backend is replaced on the next line, so the checks go through this pointer and
    // no longer through heard.
    SilentAudio* later = device.get();
    engine_.audio().setBackend(std::move(device));
    engine_.audio().setListenerVolume(0.5f);
    ASSERT_EQ(later->played().size(), 1u);
    EXPECT_EQ(later->played()[0].clip, "music_loop");
    EXPECT_TRUE(later->played()[0].loop);
    ASSERT_EQ(later->sounding().size(), 1u);
    EXPECT_FLOAT_EQ(later->sounding()[0].volume, 0.25f);
    EXPECT_TRUE(music.isPlaying());

    music.stop();
    EXPECT_TRUE(later->sounding().empty());
    EXPECT_FALSE(music.isPlaying());
}

// Neither an unknown clip, an empty name nor a disabled source gets as far as the backend, and
// that holds for one-shots too.
TEST_F(AudioTest, NothingPlaysWithoutASoundOrFromASourceThatIsOff) {
    source("a", "no such sound").play();
    source("b", "").play();
    AudioSource& off = source("c", "pop");
    off.setEnabled(false);
    off.play();
    off.playOneShot("coin");
    EXPECT_TRUE(heard->played().empty());
    EXPECT_FALSE(off.isPlaying());
}

TEST_F(AudioTest, ALongRunForgetsOldSoundsButNotWhatStillSounds) {
    AudioSource& music = source("menu", "music_loop");
    music.setLoop(true);
    music.play();
    AudioSource& pop = source("bubble", "pop");
    // Twice the limit forces old entries out. The music is the oldest of them, so dropping purely
    // by age would lose it while it still sounds.
    for (std::size_t i = 0; i < 2 * SilentAudio::kHistoryLimit; ++i) pop.playOneShot("coin");

    EXPECT_LE(heard->played().size(), SilentAudio::kHistoryLimit);
    EXPECT_EQ(heard->played().back().clip, "coin");
    engine_.audio().setListenerVolume(0.5f);
    ASSERT_FALSE(heard->sounding().empty());
    EXPECT_EQ(heard->sounding().front().clip, "music_loop");
    EXPECT_FLOAT_EQ(heard->sounding().front().volume, 0.5f);
}

}  // namespace
}  // namespace qp
