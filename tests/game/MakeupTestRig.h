#pragma once
// The make-up studio under test, on the studios' fixture: enter it, reach its
// nodes by member name, turn pages, open, scroll and choose from its lists as
// a player would, and drag a finger over the face. Frames are drawn only where
// a test reads pixels (drawFrame): a make-up session runs thousands of frames.

#include "StudioTestRig.h"
#include "makeup/MakeUpView.h"
#include "particles/ParticleSystem.h"
#include "sprite/Sprite.h"
#include "ui/Button.h"
#include "ui/ScrollView.h"

#include <algorithm>
#include <string>
#include <vector>

namespace makeup_test {

class MakeupTest : public studio_test::StudioTest {
  protected:
    using CategoryId = makeup::CategoryId;
    using FaceLayer = makeup::FaceLayer;

    void SetUp() override {
        StudioTest::SetUp();
        bl::Director::instance().setFrameDrawer({});
    }

    /// Builds the studio afresh from the current look state, runs it and its first frame.
    MakeUpView* enterMakeup() {
        view = enter<MakeUpView>();
        return view;
    }

    bl::Sprite* layer(FaceLayer l) const { return view->rig().sprite(l); }
    /// The frame or file a layer shows.
    std::string picture(FaceLayer l) const {
        bl::Sprite* s = layer(l);
        return s->frameName().empty() ? s->textureFile() : s->frameName();
    }
    static bl::Sprite* sprite(const std::string& name) { return static_cast<bl::Sprite*>(find(name)); }
    bl::Button* thumbnail(size_t list, int number) const {
        return view->thumbnails(list)[static_cast<size_t>(number - makeup::thumbLists()[list].firstNumber)];
    }

    /// The window point in the middle of a node's box.
    static bl::Vec2 middleOf(const bl::Node* node) {
        bl::Rect box = node->boundingBox();
        return node->parent()->convertToWorldSpace({box.midX(), box.midY()});
    }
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
    /// Drags the open list slowly until a thumbnail above the panel's top stands in its middle.
    void reveal(size_t list, int number) {
        auto* scroll = static_cast<bl::ScrollView*>(find("thumbScroll"));
        bl::Vec2 middle = middleOf(scroll);
        bl::Button* thumb = thumbnail(list, number);
        float top = thumb->parent()->convertToWorldSpace({0, thumb->boundingBox().maxY()}).y;
        if (top <= middle.y + scroll->contentSize().height / 2) {
            return;
        }
        float rise = middleOf(thumb).y - middle.y;
        bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
        bl::Vec2 finger = {middle.x, middle.y + scroll->contentSize().height * 0.4f};
        input.dispatchTouchBegan(1, finger);
        frame();
        for (float moved = 0; moved < rise;) {
            float step = std::min(8.0f, rise - moved);
            moved += step;
            finger.y -= step;
            input.dispatchTouchMoved(1, finger);
            frame();
        }
        wait(0.2); // held still, so the list does not glide on
        input.dispatchTouchEnded(1, finger);
        frame();
        wait(0.5);
    }
    /// Opens a list, taps a thumbnail and waits for the item to land on the doll.
    void choose(size_t list, int number) {
        open(list);
        reveal(list, number);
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

    /// A finger put down in the middle of a node and kept down.
    static void press(const bl::Node* node) {
        bl::Director::instance().eventDispatcher().dispatchTouchBegan(1, middleOf(node));
        frame();
    }
    /// The finger moved to a window point, one move event a frame, that many times.
    static void moveTo(bl::Vec2 at, int times = 1) {
        for (int i = 0; i < times; ++i) {
            bl::Director::instance().eventDispatcher().dispatchTouchMoved(1, at);
            frame();
        }
    }
    /// The finger lifted at a window point.
    static void lift(bl::Vec2 at) {
        bl::Director::instance().eventDispatcher().dispatchTouchEnded(1, at);
        frame();
    }

    /// The particle systems of a file in the running scene, in tree order.
    static std::vector<bl::ParticleSystem*> particles(const std::string& file) {
        std::vector<bl::ParticleSystem*> found;
        collectParticles(bl::Director::instance().runningScene(), file, found);
        return found;
    }
    static void collectParticles(bl::Node* node, const std::string& file,
                                 std::vector<bl::ParticleSystem*>& found) {
        if (auto* system = dynamic_cast<bl::ParticleSystem*>(node);
            system != nullptr && system->file() == file) {
            found.push_back(system);
        }
        for (bl::Node* child : node->children()) {
            collectParticles(child, file, found);
        }
    }

    MakeUpView* view = nullptr;
};

} // namespace makeup_test
