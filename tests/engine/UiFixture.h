#pragma once
// Shared fixture of the widget tests: the headless GL view (so pictures have
// their real sizes), a director on the fixed-step clock running an empty scene,
// picture files made on the spot, and touches that go through the dispatcher
// like a host's, one frame each.

#include "CoreFixture.h"
#include "RenderFixture.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "render/TextureCache.h"

#include <string>

namespace bl::test {

class UiTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene = runFixedStepScene();
        folder_ = freshFolder("ui");
    }
    void TearDown() override {
        Director::instance().reset();
        TextureCache::instance().removeAllTextures();
        RenderTest::TearDown();
    }

    /// A picture file of one colour; returns its path.
    std::string picture(const std::string& name, int width, int height, Color4B color = {255, 0, 0, 255}) {
        std::string path = folder_ + name;
        writePng(path, solidImage(width, height, color));
        return path;
    }

    static void frames(int n) { runFrames(n); }
    static EventDispatcher& dispatcher() { return Director::instance().eventDispatcher(); }
    // Each touch event is delivered in a frame of its own, as a host sends one event a frame.
    static void down(Vec2 at) {
        dispatcher().dispatchTouchBegan(1, at);
        frames(1);
    }
    static void move(Vec2 to) {
        dispatcher().dispatchTouchMoved(1, to);
        frames(1);
    }
    static void up(Vec2 at) {
        dispatcher().dispatchTouchEnded(1, at);
        frames(1);
    }
    static void tap(Vec2 at) {
        down(at);
        up(at);
    }
    /// Down at `from`, a move a frame along the line to `to`, up at `to`.
    static void drag(Vec2 from, Vec2 to, int steps) {
        down(from);
        for (int i = 1; i <= steps; ++i) {
            move(from + (to - from) * (static_cast<float>(i) / steps));
        }
        up(to);
    }

    /// Touches that fell through every widget to a listener behind everything.
    int touchesBehind() const { return touchesBehind_; }
    /// Puts that listener behind everything in the scene.
    void listenBehind() {
        Node* back = Node::create();
        scene->addChild(back, -1000);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++touchesBehind_;
            return true;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(listener, back);
    }

    Scene* scene = nullptr;

  private:
    int touchesBehind_ = 0;
    std::string folder_;
};

} // namespace bl::test
