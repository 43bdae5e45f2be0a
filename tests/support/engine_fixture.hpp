#pragma once

#include <gtest/gtest.h>

#include "platform/engine.hpp"
#include "platform/headless/headless_driver.hpp"
#include "platform/scene.hpp"

namespace qp::test {

// An engine with an in-memory store, the shipped assets and a fixed seed.
inline EngineConfig testEngineConfig() {
    return {.assets = QP_TEST_ASSETS, .storeFile = {}, .seed = 1};
}

// Such an engine with a fixed 1/60 s frame.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest() : engine_(testEngineConfig()), driver_(engine_) {}

    Scene& scene() { return engine_.scene(); }
    void frames(int n) { driver_.stepFrames(n); }

    Engine engine_;
    HeadlessDriver driver_;
};

}  // namespace qp::test
