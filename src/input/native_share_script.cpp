#include "input/native_share_script.hpp"

#include <system_error>

#include "input/share_intent.hpp"
#include "input/store_links.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/game_object.hpp"
#include "platform/log.hpp"
#include "platform/ui_text.hpp"

namespace qp {

const CallTable& NativeShareScript::callTable() const {
    static const CallTable table =
        CallTable{}.add("ShareBtnPress", &NativeShareScript::ShareBtnPress);
    return table;
}

// The device answers at once with its current focus, then with every change.
void NativeShareScript::awake() {
    engine().device().onFocusChanged(*this, [this](bool focused) { isFocus = focused; });
}

// The flag is set here, not when the routine gets going, so that no second press in the same
// frame can slip in before it.
void NativeShareScript::ShareBtnPress() {
    if (isProcessing) return;
    isProcessing = true;
    note("");
    showOverlay(true);
    startRoutine(ShareScreenshot());
}

Routine NativeShareScript::ShareScreenshot() {
    isProcessing = true;
    co_await endOfFrame();
    Device& device = engine().device();
    const std::filesystem::path picture = device.persistentDataPath() / kCaptureFile;
    // The last share's picture must not pass for this one if this capture fails.
    std::error_code ignored;
    std::filesystem::remove(picture, ignored);
    device.captureScreen(kCaptureFile, kCaptureSizeFactor);
    co_await waitRealSeconds(kCaptureWaitSeconds);

    if (!std::filesystem::exists(picture, ignored)) {
        log::error("share stopped: the screen capture {} was not written", picture.string());
        note("The screenshot could not be saved.");
        co_await waitRealSeconds(kNoteSeconds);
    } else if (device.kind() == DeviceKind::Phone) {
        if (sendToShareSheet(picture)) {
            co_await waitRealSeconds(kChooserWaitSeconds);
        } else {
            note("Sharing is not available right now.");
            co_await waitRealSeconds(kNoteSeconds);
        }
    } else {
        log::info("screenshot saved to {}", picture.string());
        note("Screenshot saved to " + picture.string());
        co_await waitRealSeconds(kNoteSeconds);
    }

    // The chooser and the app shared to take the focus; the player is back when it returns.
    co_await waitUntil([this] { return isFocus; });
    showOverlay(false);
    isProcessing = false;
}

bool NativeShareScript::sendToShareSheet(const std::filesystem::path& picture) {
    Device& device = engine().device();
    const std::string text = promotionalText.empty() ? kInvitation + StoreLinks::detailsPagePrefix +
                                                           device.applicationId()
                                                     : promotionalText;
    return sendShareIntent(device.javaBridge(),
                           {.picture = picture, .text = text, .chooserTitle = kChooserTitle});
}

void NativeShareScript::note(std::string text) {
    if (!shareNote) return;
    shareNote->setActive(!text.empty());
    if (auto* label = shareNote->getComponentInChildren<UiText>()) label->setText(std::move(text));
}

void NativeShareScript::showOverlay(bool shown) {
    if (CanvasShareObj) {
        CanvasShareObj->setActive(shown);
    } else {
        log::warn("share overlay not {}: {} has no CanvasShareObj", shown ? "shown" : "hidden",
                  gameObject().name());
    }
}

}  // namespace qp
