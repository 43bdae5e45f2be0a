#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_session.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/offscreen_renderer.hpp"
#include "support/temp_dir.hpp"

namespace qp::test {

// The whole game on a headless engine with its progress in a temporary folder, driven by
// script text exactly as `quiverpop --headless --script` would drive it.
class SessionTest : public ::testing::Test {
  protected:
    void startSession() {
        session_ =
            std::make_unique<app::GameSession>(app::SessionConfig{.assets = QP_TEST_ASSETS,
                                                                  .dataDir = data_.path(),
                                                                  .seed = 1,
                                                                  .settingsFile = settingsFile_});
        ASSERT_EQ(session_->startupProblem(), "");
    }
    // Runs a script on a new session; fails the test on a script error.
    void play(const std::string& text) {
        startSession();
        run(text);
    }
    // Runs a script on a session already started (and set up by the test).
    void run(const std::string& text) {
        runner_ = std::make_unique<app::ScriptRunner>(*session_, app::ScreenshotWriter{});
        ASSERT_EQ(runner_->run(parse(text)), "");
    }
    // Goes on with the running session.
    void then(const std::string& text) { ASSERT_EQ(runner_->runMore(parse(text)), ""); }
    static app::Script parse(const std::string& text) {
        auto parsed = app::parseScript(text);
        if (auto* e = std::get_if<app::ScriptError>(&parsed))
            throw std::runtime_error("script line " + std::to_string(e->line) + ": " + e->message);
        return std::get<app::Script>(parsed);
    }
    Engine& engine() { return session_->engine(); }
    GameObject& object(const std::string& name) {
        GameObject* found = nullptr;
        engine().scene().forEachObject([&](GameObject& o) {
            if (!found && o.name() == name) found = &o;
        });
        if (!found) throw std::runtime_error("no object named " + name);
        return *found;
    }
    // The frame as the player would see it now, drawn offscreen: where each part landed.
    const DrawnParts& drawFrame() {
        if (!screen_) {
            screen_ = std::make_unique<OffscreenRenderer>();
            screen_->recordDrawnParts();
        }
        screen_->render(engine());
        return screen_->drawnParts();
    }
    // A pixel of the frame drawFrame() drew last, from the top left.
    Rgba pixelAt(int x, int y) const { return screen_ ? screen_->pixel(x, y) : Rgba{}; }
    // The one rectangle drawn for `name` in a fresh frame; fails the test if there is not one.
    DrawnRect drawnOnce(const std::string& name) {
        const auto rects = drawFrame().of(name);
        EXPECT_EQ(rects.size(), 1u) << name;
        return rects.empty() ? DrawnRect{} : rects.front();
    }
    void endSession() {
        screen_.reset();
        runner_.reset();
        session_.reset();
    }

    TempDir data_;
    // Where the session keeps the player's settings; none by default.
    std::filesystem::path settingsFile_;
    std::unique_ptr<app::GameSession> session_;
    std::unique_ptr<app::ScriptRunner> runner_;
    std::unique_ptr<OffscreenRenderer> screen_;
};

}  // namespace qp::test
