/*
 * Follows a share from the button press through the delayed screen capture to its end, which is a
 * note on the desktop and a chain of Java calls on the phone. The Java side is a bridge that
 * records its calls, and the renderer writes real picture files, so both can be compared
 * afterwards. The driver moves time past the script's own wait constants to reach each stage. The
 * overlay's visibility and isProcessing tell whether a share is still open.
 */
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "input/native_share_script.hpp"
#include "platform/device.hpp"
#include "platform/java_bridge.hpp"
#include "platform/sdl/offscreen_renderer.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_text.hpp"
#include "scene/share_overlay.hpp"
#include "scene/ui_builder.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

using test::EngineTest;

// Both sizes stay zero when a file cannot be read, which no expected picture size equals.
struct PngSize {
    std::uint32_t width = 0, height = 0;
    friend bool operator==(const PngSize&, const PngSize&) = default;
};

// The width and height of the PNG's header chunk, which follows the 8-byte signature.
PngSize pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach just to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk
    // type, then 4 each for width and height. A shorter file fails the read and gives zeros.
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return {};
    // The highest byte comes first: 00 00 08 00 reads as 8 * 256 = 2048, and 00 00 04 B0 as 1200.
    // Each byte is widened to unsigned 32 bits before the shift, so a high first byte cannot run
    // into a sign bit.
    auto bigEndian = [&](std::size_t at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 |
               std::uint32_t{head[at + 2]} << 8 | std::uint32_t{head[at + 3]};
    };
    return {bigEndian(16), bigEndian(20)};
}

// A Java side that has no activity to start from.
class NoActivityBridge : public RecordingJavaBridge {
  public:
    JavaObject getStatic(std::string_view className, std::string_view field) override {
        // Called for its recording only, so that the request still appears in calls(); the answer
        // comes from the line below, which is null for the activity alone.
        RecordingJavaBridge::getStatic(className, field);
        return field == "currentActivity" ? JavaObject{} : JavaObject{99, std::string(field)};
    }
};

// The overlay and a panel with a share button, on a headless engine that writes its screen
// captures as a headless run does.
class ShareTest : public EngineTest {
  protected:
    ShareTest() : captures_(pictures_) {
        engine_.device().setPersistentDataPath(data_.path());
        engine_.setRenderer(&captures_);
        bridge_ = useBridge(std::make_unique<RecordingJavaBridge>());
        // Built as a scene is, so that its behaviours wake once all of it is there.
        engine_.registerScene("share", [this](Scene& built) {
            // The overlay has to come before the button, because addShareButton returns null and
            // builds nothing when there is none.
            share_ = &scene::buildShareOverlay(built);
            GameObject& panel =
                scene::makeGroup(built.create("panel"), "result", {{0, 0}, {560, 380}});
            button_ = scene::addShareButton(panel, {250, 160});
        });
        // Loading runs the builder above, which fills share_ and button_; until then both are
        // null.
        engine_.loadSceneNow("share");
    }
    template <class Bridge>
    Bridge* useBridge(std::unique_ptr<Bridge> bridge) {
        // Taken before the move, which leaves the unique_ptr empty. The device owns the bridge
        // from then on, and the test only looks at it.
        Bridge* kept = bridge.get();
        engine_.device().setJavaBridge(std::move(bridge));
        return kept;
    }
    void pressShare() {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_NE(button_, nullptr);
        button_->getComponent<UiButton>()->invokeHandlers();
    }
    bool overlayShown() const { return share_->CanvasShareObj->activeSelf(); }
    // An inactive note reads as empty whatever text it still holds, so comparing with "" means
    // that no note is shown.
    std::string noteText() const {
        return share_->shareNote->activeSelf()
                   ? share_->shareNote->getComponentInChildren<UiText>()->text()
                   : "";
    }
    std::filesystem::path picture() const { return data_.path() / "screenshot.png"; }
    // Past the capture and its wait, with a frame to spare.
    void runPastCapture() { driver_.runFor(NativeShareScript::kCaptureWaitSeconds + 0.05); }

    test::TempDir data_;
    // Declared before captures_, which is constructed from it; members are built in the order they
    // are declared.
    OffscreenRenderer pictures_;
    CaptureOnlyRenderer captures_;
    RecordingJavaBridge* bridge_ = nullptr;
    NativeShareScript* share_ = nullptr;
    GameObject* button_ = nullptr;
};

TEST_F(ShareTest, OnTheDesktopThePictureIsSavedAtTwiceTheScreenAndThePlayerToldWhere) {
    pressShare();
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(noteText(), "") << "nothing over the picture but the banner";
    runPastCapture();

    ASSERT_TRUE(std::filesystem::exists(picture()));
    // Twice the 1024 x 600 screen in each direction.
    EXPECT_EQ(pngSize(picture()), (PngSize{2048, 1200}));
    EXPECT_EQ(noteText(), "Screenshot saved to " + picture().string());
    EXPECT_TRUE(bridge_->calls().empty()) << "no intent off the phone";
    EXPECT_TRUE(overlayShown());

    // Once the note's time is up, the overlay closes and the flag clears, which is what allows
    // another share.
    driver_.runFor(NativeShareScript::kNoteSeconds + 0.1);
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(share_->isProcessing);
}

TEST_F(ShareTest, QuickPressesStartOneShareAndAFinishedShareLetsTheNextOneStart) {
    // Two presses fall in the same frame and a third one frame later, so both an immediate repeat
    // and one during the capture's wait are tried.
    pressShare();
    pressShare();
    frames(1);
    pressShare();
    driver_.runFor(NativeShareScript::kCaptureWaitSeconds + NativeShareScript::kNoteSeconds + 0.1);
    EXPECT_EQ(engine_.device().captures().size(), 1u);
    // Asserted because a press made while a share is still running is ignored, and the second half
    // would then test nothing.
    ASSERT_FALSE(share_->isProcessing);

    pressShare();
    EXPECT_TRUE(overlayShown());
    runPastCapture();
    EXPECT_EQ(engine_.device().captures().size(), 2u);
}

// Holds only what identifies a call; the arguments that matter are compared one by one after the
// loop.
struct ExpectedCall {
    JavaCall::Kind kind;
    const char* className;
    const char* member;
};

TEST_F(ShareTest, OnThePhoneTheIntentIsBuiltAndTheChooserStartedInOrder) {
    engine_.device().setKind(DeviceKind::Phone);
    // The space in the folder name is there to test the escaping: the file is written under the
    // plain name, while the address passed to parse must carry %20.
    engine_.device().setPersistentDataPath(data_.path() / "my files");
    share_->promotionalText = "Beat me! https://example.org/quiverpop";
    pressShare();
    runPastCapture();

    using K = JavaCall::Kind;
    const char* intent = "android.content.Intent";
    const char* newIntent = "new android.content.Intent";
    const char* player = "com.quiverpop.platform.GamePlayer";
    const char* activity = "com.quiverpop.platform.GamePlayer.currentActivity";
    // For a call on an object, className holds that object's label, so the rows also show what
    // each call was made on. The order is part of the check: the activity is fetched only when the
    // intent is complete, and startActivity comes last.
    const ExpectedCall expected[] = {
        {K::Construct, intent, ""},
        {K::GetStatic, intent, "ACTION_SEND"},
        {K::Call, newIntent, "setAction"},
        {K::CallStatic, "android.net.Uri", "parse"},
        {K::GetStatic, intent, "EXTRA_STREAM"},
        {K::Call, newIntent, "putExtra"},
        {K::GetStatic, intent, "EXTRA_TEXT"},
        {K::Call, newIntent, "putExtra"},
        {K::Call, newIntent, "setType"},
        {K::GetStatic, player, "currentActivity"},
        {K::CallStatic, intent, "createChooser"},
        {K::Call, activity, "startActivity"},
    };
    const std::vector<JavaCall>& calls = bridge_->calls();
    // Stops the test on a different count, because the loop indexes expected by the position in
    // calls.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "call " << i << ": " << calls[i].member);
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].className, expected[i].className);
        EXPECT_EQ(calls[i].member, expected[i].member);
    }
    ASSERT_TRUE(std::filesystem::exists(data_.path() / "my files" / "screenshot.png"));
    // The first number is a row of the table above counted from 0, the second an argument of that
    // call: arg(5, 1) is the second argument of the first putExtra, the picture's address. at()
    // throws if the argument is not there.
    const auto arg = [&](std::size_t call, std::size_t index) {
        return calls[call].args.at(index);
    };
    EXPECT_EQ(arg(3, 0), JavaArg{"file://" + data_.path().string() + "/my%20files/screenshot.png"});
    EXPECT_EQ(std::get<JavaObject>(arg(5, 1)).label, "android.net.Uri.parse()");
    // JavaArg is a variant, so the literal is made a std::string to choose the text alternative
    // plainly.
    EXPECT_EQ(arg(7, 1), JavaArg{std::string("Beat me! https://example.org/quiverpop")});
    EXPECT_EQ(arg(8, 0), JavaArg{std::string("image/png")});
    EXPECT_EQ(arg(10, 1), JavaArg{std::string("Share your new score")});
    EXPECT_EQ(std::get<JavaObject>(arg(11, 0)).label, "android.content.Intent.createChooser()");
    EXPECT_EQ(noteText(), "") << "the chooser says it all";
}

TEST_F(ShareTest, OnThePhoneTheOverlayStaysUntilTheFocusComesBack) {
    engine_.device().setKind(DeviceKind::Phone);
    pressShare();
    runPastCapture();
    engine_.device().notifyFocus(false);  // the chooser opens
    // Runs beyond the chooser's wait while the focus is away: once the focus has been lost, time
    // alone must not end the share.
    driver_.runFor(NativeShareScript::kChooserWaitSeconds + 2);
    EXPECT_TRUE(overlayShown());
    EXPECT_TRUE(share_->isProcessing);
    pressShare();
    EXPECT_EQ(engine_.device().captures().size(), 1u) << "a press while sharing is ignored";

    engine_.device().notifyFocus(true);
    // The share goes on in the engine's frames, so one has to pass before it can act on the
    // returned focus.
    frames(1);
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(share_->isProcessing);
    const std::size_t callsOfOneShare = bridge_->calls().size();
    pressShare();
    runPastCapture();
    // The recorder keeps adding to one list, so exactly twice the count means the second share ran
    // the whole chain again.
    EXPECT_EQ(bridge_->calls().size(), 2 * callsOfOneShare);
}

// Without a renderer nothing writes the capture: the last share's picture must not be sent.
TEST_F(ShareTest, AMissingCaptureIsNeitherSentNorReportedAsSaved) {
    engine_.setRenderer(nullptr);
    engine_.device().setKind(DeviceKind::Phone);
    // Plants an old picture under the name the capture would use. It must be gone afterwards, so
    // that a leftover cannot pass for a new capture.
    std::ofstream(picture()) << "the last share's picture";
    pressShare();
    runPastCapture();
    EXPECT_FALSE(std::filesystem::exists(picture()));
    EXPECT_TRUE(bridge_->calls().empty());
    EXPECT_EQ(noteText(), "The screenshot could not be saved.");
    driver_.runFor(NativeShareScript::kNoteSeconds + 0.1);
    EXPECT_FALSE(overlayShown());
}

TEST_F(ShareTest, ANullFromTheJavaSideStopsTheShareAndSaysSo) {
    // Set before the press so that the whole share runs against it. bridge_ still points to the
    // one it replaced, so this test reads through its own pointer.
    NoActivityBridge* bridge = useBridge(std::make_unique<NoActivityBridge>());
    engine_.device().setKind(DeviceKind::Phone);
    pressShare();
    runPastCapture();
    ASSERT_FALSE(bridge->calls().empty());
    // In the full order the chooser is created right after this request, so its being the last
    // call shows that the share stopped at the null.
    EXPECT_EQ(bridge->calls().back().member, "currentActivity") << "no chooser, no start";
    EXPECT_EQ(noteText(), "Sharing is not available right now.");
    driver_.runFor(NativeShareScript::kNoteSeconds + 0.1);
    EXPECT_FALSE(overlayShown());
    EXPECT_FALSE(share_->isProcessing);
}

// Uses a bare engine because the ShareTest fixture always builds the overlay. The panel must stay
// empty too, so a refusal leaves no half-built button behind.
TEST(ShareButtonTest, NeedsTheOverlayBuiltFirst) {
    Engine engine(test::testEngineConfig());
    GameObject& panel = engine.scene().create("panel");
    EXPECT_EQ(scene::addShareButton(panel, {0, 0}), nullptr);
    EXPECT_EQ(panel.childCount(), 0);
}

}  // namespace
}  // namespace qp
