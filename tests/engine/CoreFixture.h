#pragma once
// A director on the fixed-step clock with a running scene, reset around every test.

#include "core/Director.h"
#include "core/Node.h"
#include "core/Scene.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace bl::test {

/// Resets the director onto the fixed-step clock at 60 frames a second and runs a new empty scene.
inline Scene* runFixedStepScene() {
    Director& director = Director::instance();
    director.reset();
    director.setClockMode(Director::ClockMode::FixedStep);
    director.setAnimationInterval(1.0 / 60.0);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    return scene;
}

/// Runs n frames of 1/60 s.
inline void runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        Director::instance().mainLoop();
    }
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { scene = runFixedStepScene(); }
    void TearDown() override { Director::instance().reset(); }

    /// Runs n frames of 1/60 s.
    static void frames(int n) { runFrames(n); }
    /// The number of the last frame run (frames since the director's reset).
    static uint64_t frameNumber() { return Director::instance().frameCount(); }

    Scene* scene = nullptr;
};

/// EngineTest with one plain node in the running scene.
class NodeTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }

    Node* node = nullptr;
};

} // namespace bl::test
