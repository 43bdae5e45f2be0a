#pragma once

#include <filesystem>
#include <string>

#include "platform/behaviour.hpp"
#include "platform/ref.hpp"

namespace qp {

// The share button's behaviour: shows the share overlay, captures the screen with the overlay
// on it, then on the phone hands the picture to Android's share sheet, and on the desktop
// tells the player where the picture was saved. The overlay goes once the game has the focus
// back. It sits on an object that stays active, since the overlay it shows and hides does not.
class NativeShareScript : public Cloneable<NativeShareScript, Behaviour> {
  public:
    static constexpr const char* kCaptureFile = "screenshot.png";
    static constexpr int kCaptureSizeFactor = 2;
    // The capture is written by the render after the request; this leaves it ample time.
    static constexpr float kCaptureWaitSeconds = 0.3f;
    static constexpr float kChooserWaitSeconds = 1;
    // Long enough to read where the picture went, or that it went nowhere.
    static constexpr float kNoteSeconds = 2.5f;
    static constexpr const char* kChooserTitle = "Share your new score";
    static constexpr const char* kInvitation = "I just scored big in Quiverpop! Can you beat me? ";

    // Scene data, set where the overlay is built.
    Ref<GameObject> CanvasShareObj;
    // The overlay's part that tells what came of the share: shown with its label's text once
    // there is something to tell, hidden while the picture is taken.
    Ref<GameObject> shareNote;
    // Sent with the picture; empty means the invitation with this game's store page.
    std::string promotionalText;

    bool isProcessing = false;
    bool isFocus = false;

    void awake() override;
    const CallTable& callTable() const override;

    void ShareBtnPress();
    Routine ShareScreenshot();

  private:
    bool sendToShareSheet(const std::filesystem::path& picture);
    void note(std::string text);
    void showOverlay(bool shown);
};

}  // namespace qp
