#pragma once
// A studio under test, on top of the shell's fixture (headless GL view, the
// build's art, a recording host, the fixed-step clock): a fresh writable
// folder, the frame drawn every frame so pixels can be read, nodes found by
// their member names, and taps on nodes wherever they stand.

#include "ShellFixture.h"
#include "particles/ParticleSystem.h"
#include "render/RenderTexture.h"
#include "sprite/SpriteFrameCache.h"
#include "ui/Slider.h"

#include <string>

namespace studio_test {

class StudioTest : public shelltest::ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        renderer().installFrameDrawer();
        writable = bl::test::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        bl::FileUtils::instance().setWritableFolder(writable);
        metrics = WindowMetrics::forSize(bl::Director::instance().winSize());
    }
    void TearDown() override {
        bl::RenderTexture::waitForSaves();
        bl::Director::instance().reset();
        bl::Director::instance().setFrameDrawer({});
        bl::SpriteFrameCache::instance().removeSpriteFrames();
        ShellTest::TearDown();
    }

    /// Builds a studio afresh, runs it and its first frame; returns its layer.
    template <class Studio> Studio* enter() {
        bl::Director::instance().reset();
        run(Studio::createScene());
        frame();
        return screen<Studio>();
    }

    /// A finger down at a window point, up one frame later.
    static void tapWindow(bl::Vec2 at) {
        bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
        input.dispatchTouchBegan(1, at);
        frame();
        input.dispatchTouchEnded(1, at);
        frame();
    }
    /// A tap in the middle of a node's box.
    static void tapNode(const bl::Node* node) {
        bl::Rect box = node->boundingBox();
        tapWindow(node->parent()->convertToWorldSpace({box.midX(), box.midY()}));
    }

    /// The node of that name in the running scene, or null.
    static bl::Node* find(const std::string& name) {
        return findIn(bl::Director::instance().runningScene(), name);
    }
    static bl::Node* findIn(bl::Node* root, const std::string& name) { return shelltest::findIn(root, name); }

    /// The studio's hue slider.
    static bl::Slider* slider() { return static_cast<bl::Slider*>(find("hueSlider")); }
    /// The window point on the slider's bar at a percent.
    static bl::Vec2 barPoint(int percent) {
        bl::Size size = slider()->contentSize();
        return slider()->convertToWorldSpace({size.width * percent / 100.0f, size.height / 2});
    }
    /// Drags the slider to a percent: finger down at its ball, along the bar, up.
    static void slideTo(int percent) {
        bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
        input.dispatchTouchBegan(1, barPoint(slider()->percent()));
        frame();
        input.dispatchTouchMoved(1, barPoint(percent));
        frame();
        input.dispatchTouchEnded(1, barPoint(percent));
        frame();
    }

    /// How many particle systems the running scene holds.
    static size_t particleSystemCount(bl::Node* node = nullptr) {
        node = node != nullptr ? node : bl::Director::instance().runningScene();
        size_t count = dynamic_cast<bl::ParticleSystem*>(node) != nullptr ? 1 : 0;
        for (bl::Node* child : node->children()) {
            count += particleSystemCount(child);
        }
        return count;
    }

    /// Waits until the pictures being written are on disk and runs the frame that reports them.
    static void finishSaves() {
        bl::RenderTexture::waitForSaves();
        frame();
    }
    /// The host's answer to a save, as a gallery gives it: its message, answered at once headless, lets
    /// the studio take the next picture.
    static void answerSave() {
        NativeInterface::nativeImageDownloaded(true);
        wait(0.1);
    }

    WindowMetrics metrics;
    std::string writable;
};

} // namespace studio_test
