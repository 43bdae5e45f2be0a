/*
 * Drives the exit dialog with scripted key and button presses and checks what the player would
 * find afterwards. A test plays the opening script, often with more presses appended, then reads
 * the dialog's canvas, the flag in GameManager, the panel's position and the menu buttons. The
 * closed state is three facts at once, gathered in expectClosed().
 */
#include <string>
#include <vector>

#include "flow/exit_dialog.hpp"
#include "input/store_links.hpp"
#include "platform/device.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_driver.hpp"
#include "platform/ui_button.hpp"
#include "platform/ui_system.hpp"
#include "state/game_manager.hpp"
#include "support/session_fixture.hpp"

namespace qp {
namespace {

// Past the splash to the main menu, then the back key.
constexpr const char* kOpenDialog = "wait 1.5\nkey back\nwait 0.5\n";
const char* const kMenuButtons[] = {"play", "bgsound", "ratebtn", "morebtn"};

class ExitDialogTest : public test::SessionTest {
  protected:
    bool dialogShown() { return object("game_exitDialogCanvas").activeInHierarchy(); }
    Vec3 panelPlace() { return object("exitDialog").transform().localPosition(); }
    bool flagged() { return GameManager::Instance().b_ExitDialogEnable; }
    std::string ratingPage() {
        return StoreLinks::detailsPagePrefix + engine().device().applicationId();
    }
    // Checks the place as well as the visibility, since a hidden panel left at its open place
    // would have nowhere to slide in from next time.
    void expectClosed() {
        EXPECT_FALSE(dialogShown());
        EXPECT_FALSE(flagged());
        EXPECT_EQ(panelPlace(), ExitDialog::kClosedPlace);
    }
};

TEST_F(ExitDialogTest, TheBackKeyOnTheMainMenuSlidesTheDialogInOverDisabledButtons) {
    play(kOpenDialog);
    EXPECT_TRUE(dialogShown());
    EXPECT_TRUE(flagged());
    // The open place. The parentheses around the vector keep its commas from splitting the macro's
    // arguments.
    EXPECT_EQ(panelPlace(), (Vec3{1, 62, 0}));
    for (const char* name : kMenuButtons) {
        EXPECT_FALSE(object(name).getComponent<UiButton>()->interactable()) << name;
        // Asks the UI system as well as the button, so a press by name must find no target either.
        EXPECT_TRUE(engine().ui().pressableButtons(name).empty()) << name;
    }
}

TEST_F(ExitDialogTest, NoClosesItAndTheMenuTakesPressesAgain) {
    play(std::string(kOpenDialog) + "press exitnobtn\npress play\n");
    expectClosed();
    EXPECT_TRUE(object("CanvasGameModes").activeInHierarchy());
    for (const char* name : kMenuButtons)
        EXPECT_TRUE(object(name).getComponent<UiButton>()->interactable()) << name;
    EXPECT_FALSE(object("ExitDialog").getComponent<ExitDialog>()->openedByBackKey);
}

TEST_F(ExitDialogTest, ASecondOpeningSlidesInAgainFromTheClosedPlace) {
    play(std::string(kOpenDialog) + "press exitnobtn\nkey back\n");
    EXPECT_TRUE(dialogShown());
    // Read right after the key, while the panel is still far left of its final x of 1.
    EXPECT_LT(panelPlace().x, -300) << "the panel stayed at the open place while hidden";
    HeadlessDriver(engine()).runFor(0.4);
    EXPECT_EQ(panelPlace(), (Vec3{1, 62, 0}));
}

TEST_F(ExitDialogTest, RateOpensTheSamePageAsTheMenusRateButtonAndCloses) {
    play(std::string(kOpenDialog) + "press exitratebtn\npress ratebtn\n");
    expectClosed();
    // Two equal entries: one press on the dialog's button, then one on the menu's.
    EXPECT_EQ(engine().device().openedUris(),
              (std::vector<std::string>{ratingPage(), ratingPage()}));
}

TEST_F(ExitDialogTest, YesQuitsTheGame) {
    play(std::string(kOpenDialog) + "press exityesbtn\n");
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(ExitDialogTest, TheBackKeyDoesNothingWhileTheMainMenuIsHidden) {
    for (const char* script : {"wait 0.2\nkey back\nwait 0.5\n",  // the splash
                               "wait 1.5\npress play\nkey back\nwait 0.5\n"}) {
        play(script);
        expectClosed();
        EXPECT_FALSE(engine().quitRequested());
        // The next script must start from the splash again, not from where this one stopped.
        endSession();
    }
}

}  // namespace
}  // namespace qp
