#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_session.hpp"
#include "app/script.hpp"
#include "app/script_runner.hpp"
#include "platform/game_object.hpp"
#include "platform/scene.hpp"
#include "support/temp_dir.hpp"

namespace qp::test {

// The whole game on a headless engine with its progress in a temporary folder, driven by
// script text exactly as `quiverpop --headless --script` would drive it.
class SessionTest : public ::testing::Test {
protected:
    void startSession() {
        session_ = std::make_unique<app::GameSession>(app::SessionConfig{
            .assets = QP_TEST_ASSETS, .dataDir = data_.path(), .seed = 1});
        ASSERT_EQ(session_->startupProblem(), "");
    }
    // Runs a script on a new session; fails the test on a script error.
    void play(const std::string& text) {
        startSession();
        auto parsed = app::parseScript(text);
        ASSERT_TRUE(std::holds_alternative<app::Script>(parsed));
        app::ScriptRunner runner(*session_, {});
        ASSERT_EQ(runner.run(std::get<app::Script>(parsed)), "");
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
    void endSession() { session_.reset(); }

    TempDir data_;
    std::unique_ptr<app::GameSession> session_;
};

}  // namespace qp::test
