/*
 * Checks the notice on the main menu that progress cannot be saved. One test spoils the store's
 * path before the session starts and reads the notice, the other leaves it alone and expects none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ui_text.hpp"
#include "support/session_fixture.hpp"
#include "support/temp_dir.hpp"

namespace qp {
namespace {

namespace fs = std::filesystem;

class ProgressNoticeTest : public test::SessionTest {
  protected:
    // Starts the session itself, so anything a test does to the data folder has to come before
    // this call.
    void reachTheMainMenu() {
        startSession();
        run("wait 1.6\n");
    }
    test::TempDir outside_;
};

TEST_F(ProgressNoticeTest, TheMainMenuSaysWhyAndWhereWhenProgressCannotBeKept) {
    const fs::path store = data_.path() / "progress.db";
    // The link's target does not exist, and the notice must still name the link as the reason.
    fs::create_symlink(outside_.path() / "progress.db", store);
    reachTheMainMenu();

    const DrawnRect notice = drawnOnce("progress_notice");
    EXPECT_GT(notice.width(), 0);
    EXPECT_LT(notice.top, 600) << "on the screen";
    const std::string text = object("progress_notice").getComponent<UiText>()->text();
    EXPECT_NE(text.find("will not be saved"), std::string::npos) << text;
    EXPECT_NE(text.find(store.string()), std::string::npos) << text;
    EXPECT_NE(text.find("symbolic link"), std::string::npos) << text;
}

TEST_F(ProgressNoticeTest, AStoreThatSavesShowsNoNotice) {
    reachTheMainMenu();
    EXPECT_TRUE(drawFrame().of("progress_notice").empty());
    // Without this, a frame drawn before the menu appeared would also show no notice and the test
    // would pass for nothing.
    EXPECT_FALSE(drawFrame().of("play").empty()) << "the main menu is on the screen";
}

}  // namespace
}  // namespace qp
