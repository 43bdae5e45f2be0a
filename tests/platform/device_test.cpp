/*
 * Checks what the game asks of its device: links, Java calls, focus news, screen captures,
 * quitting and interstitials. Requests are mostly recorded and read back from the device, the
 * bridge or the ads counter. The link test goes further and starts a real child process, which is
 * led to a small script by a changed PATH for as long as the FakeOpener lives.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads.hpp"
#include "platform/behaviour.hpp"
#include "platform/device.hpp"
#include "platform/game_object.hpp"
#include "support/engine_fixture.hpp"

namespace qp {
namespace {

using test::EngineTest;
namespace fs = std::filesystem;

class DeviceTest : public EngineTest {
  protected:
    Device& device() { return engine_.device(); }
};

// Puts a stand-in xdg-open first on the PATH that writes each argument it gets on a line of
// its own, in brackets, to a log file.
class FakeOpener {
  public:
    // The process id in the folder name keeps test processes running side by side out of each
    // other's logs.
    FakeOpener() : dir_(fs::temp_directory_path() / ("qp-opener-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
        const fs::path script = dir_ / "xdg-open";
        // The stream is a temporary, so the script is written out and closed at the end of this
        // statement, before it is made executable and run.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '"
                              << log().string() << "'; done\n";
        fs::permissions(script, fs::perms::owner_all);
        oldPath_ = std::getenv("PATH");
        // The folder goes in front so that its xdg-open is found first, and the old value stays
        // behind it so that other programs are still found.
        setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeOpener() {
        setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
    }
    fs::path log() const { return dir_ / "opened.log"; }
    // What the opener was given, once a line holding `expected` is there (or after a while).
    std::string waitFor(const std::string& expected) const {
        std::string text;
        // The opener runs as a separate process, so its log is read again every 10 ms, up to 500
        // times or about 5 s. On a timeout the text read so far is returned, and the caller's
        // comparison then shows it.
        for (int i = 0; i < 500 && text.find(expected) == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(log());
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        return text;
    }
    const fs::path& dir() const { return dir_; }

  private:
    fs::path dir_;
    std::string oldPath_;
};

TEST_F(DeviceTest, UrisAreRecordedAndOnlyLaunchModeHandsThemToTheOpenerUnchanged) {
    FakeOpener opener;
    const std::string recorded = "market://details?id=com.quiverpop.game";
    // A shell would expand the $(...) part and leave a file named pwned in the working folder. One
    // bracketed line in the log shows that the text arrived as a single argument, untouched.
    const std::string hostile = "https://example.com/?q=$(touch${IFS}pwned);x=`id`&y|z'\"";
    ASSERT_TRUE(device().openUri(recorded));
    device().setUriMode(UriMode::Launch);
    ASSERT_TRUE(device().openUri(hostile));

    // The comparison covers the whole log, so it also shows that the first link, opened before
    // Launch mode was set, was recorded and not handed on.
    EXPECT_EQ(opener.waitFor(hostile), "[" + hostile + "]\n");
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_EQ(device().openedUris(), (std::vector<std::string>{recorded, hostile}));
}

// A scheme has to come first and start with a letter, and blanks or newlines are refused anywhere.
// A refused text is not recorded either.
TEST_F(DeviceTest, WhatIsNotAUriIsRefused) {
    for (const char* bad :
         {"", "-n", "no scheme", "1http://x", ":x", "https://a b", "https://x\n", "http ://x"}) {
        EXPECT_FALSE(device().openUri(bad)) << bad;
    }
    EXPECT_TRUE(device().openedUris().empty());
}

TEST_F(DeviceTest, BridgeCallsAreRecordedInOrderWithTheHandlesTheyPass) {
    JavaBridge& java = device().javaBridge();
    const JavaObject intent = java.construct("android.content.Intent");
    const JavaObject send = java.getStatic("android.content.Intent", "ACTION_SEND");
    java.call(intent, "setAction", {send});
    const JavaObject uri =
        java.callStatic("android.net.Uri", "parse", {std::string("file:///d/screenshot.png")});
    java.call(intent, "putExtra", {std::string("EXTRA_STREAM"), uri});
    EXPECT_TRUE(intent && send && uri);
    EXPECT_NE(intent, uri);

    using K = JavaCall::Kind;
    // Each entry holds the kind, the class or the label of the object called, the member, the
    // target and the arguments. Constructions and static access have an empty target.
    const std::vector<JavaCall> expected = {
        {K::Construct, "android.content.Intent", "", {}, {}},
        {K::GetStatic, "android.content.Intent", "ACTION_SEND", {}, {}},
        {K::Call, intent.label, "setAction", intent, {send}},
        {K::CallStatic, "android.net.Uri", "parse", {}, {std::string("file:///d/screenshot.png")}},
        {K::Call, intent.label, "putExtra", intent, {std::string("EXTRA_STREAM"), uri}},
    };
    // A cast to a reference throws std::bad_cast if the engine has another kind of bridge, so the
    // test cannot pass by accident.
    EXPECT_EQ(dynamic_cast<RecordingJavaBridge&>(java).calls(), expected);
}

// Keeps the focus states it is told of.
class FocusWatcher : public Cloneable<FocusWatcher, Behaviour> {
  public:
    explicit FocusWatcher(std::vector<bool>* heard) : heard_(heard) {}
    void awake() override {
        // Passing *this ties the listener to this component, so it is dropped along with it; the
        // lambda's captured pointer is then not used after the component is gone.
        engine().device().onFocusChanged(*this, [this](bool f) { heard_->push_back(f); });
    }

  private:
    // Not owned: the vector belongs to the test and has to outlive the listener.
    std::vector<bool>* heard_;
};

TEST_F(DeviceTest, FocusListenersHearTheStateThenEachChangeWhileTheirOwnerLives) {
    std::vector<bool> heard;
    GameObject& share = scene().create("sharebtn");
    share.addComponent<FocusWatcher>(&heard);
    device().notifyFocus(false);
    device().notifyFocus(false);
    device().notifyFocus(true);
    // The first true is the state at registration; the repeated false is no change and is not
    // passed on.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));

    scene().destroy(share);
    // A frame runs after destroy so that the removal has taken effect before the next focus
    // change.
    frames(1);
    device().notifyFocus(false);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_FALSE(device().hasFocus());
}

TEST_F(DeviceTest, CapturesLandInTheDataFolderAndAreHandedOverOnce) {
    device().setPersistentDataPath("/data/quiverpop");
    device().captureScreen("screenshot.png", 2);
    // An absolute path is kept as it is, while a plain name is placed under the data folder. A
    // size factor of 0 is raised to 1.
    device().captureScreen("/tmp/elsewhere.png", 0);

    const std::vector<ScreenCapture> pending = device().takePendingCaptures();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].file, fs::path("/data/quiverpop/screenshot.png"));
    EXPECT_EQ(pending[0].sizeFactor, 2);
    EXPECT_EQ(pending[1].file, fs::path("/tmp/elsewhere.png"));
    EXPECT_EQ(pending[1].sizeFactor, 1);
    EXPECT_TRUE(device().takePendingCaptures().empty());
    // Taking the pending captures empties that queue only; the full record keeps both.
    EXPECT_EQ(device().captures().size(), 2u);
}

TEST_F(DeviceTest, QuitEndsTheRun) {
    EXPECT_FALSE(engine_.quitRequested());
    device().quit();
    EXPECT_TRUE(engine_.quitRequested());
}

TEST(AdsTest, InterstitialsAskedOfAdMobAreCounted) {
    Engine engine(test::testEngineConfig());
    engine.scene().create("AdMob").addComponent<AdsComponent>();
    auto* ads = engine.scene().find("AdMob")->getComponent<AdsComponent>();
    ASSERT_NE(ads, nullptr);
    // The request is made on the component, but the count is kept by the engine's ads service.
    ads->showInterstitial();
    ads->showInterstitial();
    EXPECT_EQ(engine.ads().interstitialRequests(), 2);
}

}  // namespace
}  // namespace qp
