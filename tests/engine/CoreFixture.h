#pragma once
// A director on the fixed-step clock with a running scene, reset around every test.

#include "core/Director.h"
#include "core/Scene.h"

#include <gtest/gtest.h>

namespace bl::test {

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Director& director = Director::instance();
        director.reset();
        director.setClockMode(Director::ClockMode::FixedStep);
        director.setAnimationInterval(1.0 / 60.0);
        scene = Scene::create();
        director.runWithScene(scene);
    }
    void TearDown() override { Director::instance().reset(); }

    /// Runs n frames of 1/60 s.
    static void frames(int n) {
        for (int i = 0; i < n; ++i) {
            Director::instance().mainLoop();
        }
    }

    Scene* scene = nullptr;
};

} // namespace bl::test
