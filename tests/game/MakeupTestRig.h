#pragma once
// The make-up studio under test, on top of the shell's fixture (headless GL
// view, the build's art, a recording host, the fixed-step clock): a fresh
// writable folder, the frame drawn every frame so pixels can be read, nodes
// found by their member names, taps on nodes wherever they stand, pages
// turned, lists opened and thumbnails chosen as a player would, and a finger
// dragged over the face.

#include "ShellFixture.h"
#include "makeup/MakeUpView.h"
#include "render/RenderTexture.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrameCache.h"
#include "ui/Button.h"
#include "ui/Slider.h"

#include <string>

namespace makeup_test {

class MakeupTest : public shelltest::ShellTest {
  protected:
    using CategoryId = makeup::CategoryId;
    using FaceLayer = makeup::FaceLayer;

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

    /// Builds the studio afresh from the current look state, runs it and its first frame.
    MakeUpView* enterMakeup() {
        bl::Director::instance().reset();
        run(MakeUpView::createScene());
        frame();
        view = screen<MakeUpView>();
        return view;
    }

    bl::Sprite* layer(FaceLayer l) const { return view->rig().sprite(l); }
    /// The frame or file a layer shows.
    std::string picture(FaceLayer l) const {
        bl::Sprite* s = layer(l);
        return s->frameName().empty() ? s->textureFile() : s->frameName();
    }
    static bl::Sprite* sprite(const std::string& name) { return static_cast<bl::Sprite*>(find(name)); }
    static bl::Slider* slider() { return static_cast<bl::Slider*>(find("hueSlider")); }
    bl::Button* thumbnail(size_t list, int number) const {
        return view->thumbnails(list)[static_cast<size_t>(number - makeup::thumbLists()[list].firstNumber)];
    }

    /// The node of that name in the running scene, or null.
    static bl::Node* find(const std::string& name) {
        return findIn(bl::Director::instance().runningScene(), name);
    }
    static bl::Node* findIn(bl::Node* root, const std::string& name) {
        if (root == nullptr || root->name() == name) {
            return root;
        }
        for (bl::Node* child : root->children()) {
            if (bl::Node* found = findIn(child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    /// The window point in the middle of a node's box.
    static bl::Vec2 middleOf(const bl::Node* node) {
        bl::Rect box = node->boundingBox();
        return node->parent()->convertToWorldSpace({box.midX(), box.midY()});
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
    static void tapNode(const bl::Node* node) { tapWindow(middleOf(node)); }
    /// A tap on a member by name.
    static void tapNamed(const std::string& name) { tapNode(find(name)); }

    /// Turns pages until the tool page (0 to 6) is on screen, each turn given its full second.
    void turnTo(int page) {
        while (view->currentPage() - 1 < page) {
            tapNamed("pageNextArrow");
            wait(1.05);
        }
        while (view->currentPage() - 1 > page) {
            tapNamed("pagePrevArrow");
            wait(1.05);
        }
    }
    /// Turns to the page of a list's opener, opens it and lets its panel scroll in.
    void open(size_t list) {
        const makeup::ToolButton* opener = openerOf(list);
        turnTo(opener->page);
        tapNamed(opener->memberName);
        wait(1.6);
    }
    /// Opens a list, taps a thumbnail and waits for the item to land on the doll.
    void choose(size_t list, int number) {
        open(list);
        tapNode(thumbnail(list, number));
        wait(0.6);
    }
    static const makeup::ToolButton* openerOf(size_t list) {
        for (const makeup::ToolButton& b : makeup::toolButtons()) {
            bool opens = (b.role == makeup::ToolRole::OpenList && static_cast<size_t>(b.number) == list) ||
                         (b.role == makeup::ToolRole::Mascara && makeup::lashList(b.number) == list);
            if (opens) {
                return &b;
            }
        }
        return nullptr;
    }

    /// A finger put down on a node, moved to each point in turn (one frame each) and kept down.
    static void press(const bl::Node* node) {
        bl::Director::instance().eventDispatcher().dispatchTouchBegan(1, middleOf(node));
        frame();
    }
    static void moveTo(bl::Vec2 at, int times = 1) {
        for (int i = 0; i < times; ++i) {
            bl::Director::instance().eventDispatcher().dispatchTouchMoved(1, at);
            frame();
        }
    }
    static void lift(bl::Vec2 at) {
        bl::Director::instance().eventDispatcher().dispatchTouchEnded(1, at);
        frame();
    }

    /// Waits until the pictures being written are on disk and runs the frame that reports them.
    static void finishSaves() {
        bl::RenderTexture::waitForSaves();
        frame();
    }

    WindowMetrics metrics;
    std::string writable;
    MakeUpView* view = nullptr;
};

} // namespace makeup_test
