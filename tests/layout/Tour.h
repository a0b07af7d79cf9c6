#pragma once
// Every screen of the game and the states a player sees on it, each reached from a fresh build of its
// screen by taps on the nodes themselves (wherever the layout put them). The layout test checks the
// boxes of each stop on many window shapes; the contact sheets draw them. The game must be set up by
// GameHarness.h first, with the window size the tour should lay out for.

#include "../game/GameHarness.h"
#include "core/Node.h"
#include "dressup/DressupView.h"
#include "makeup/MakeUpView.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "screens/testSplash.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tour {

/// The node of that name in the running scene, or null.
inline bl::Node* find(const std::string& name) {
    return shelltest::findIn(bl::Director::instance().runningScene(), name);
}

/// A tap in the middle of the named node's box; false when there is no such node.
inline bool tapNode(const std::string& name) {
    const bl::Node* node = find(name);
    if (node == nullptr) {
        return false;
    }
    bl::Rect box = node->boundingBox();
    bl::Vec2 at = node->parent()->convertToWorldSpace({box.midX(), box.midY()});
    bl::EventDispatcher& input = bl::Director::instance().eventDispatcher();
    input.dispatchTouchBegan(1, at);
    shelltest::frame();
    input.dispatchTouchEnded(1, at);
    shelltest::frame();
    return true;
}

/// One state of one screen.
struct Stop {
    std::string name;            ///< short, file-name friendly
    std::string screen;          ///< class name of the screen it is on
    std::function<bool()> reach; ///< builds the screen afresh and plays up to the state; false on a miss
};

/// Replaces whatever runs by a fresh screen and lets it settle.
template <class Screen> bool enter(double settle) {
    bl::Director::instance().reset();
    bl::Scene* scene = Screen::createScene();
    if (scene == nullptr) {
        return false;
    }
    bl::Director::instance().runWithScene(scene);
    shelltest::wait(settle);
    return true;
}

/// Taps a node and waits; false when it is not there.
inline bool tapAndWait(const std::string& name, double seconds) {
    if (!tapNode(name)) {
        return false;
    }
    shelltest::wait(seconds);
    return true;
}

/// The studio's gear, then optionally one of the fan's items.
inline bool openFan(const char* item = nullptr) {
    return tapAndWait("settingsItem", 0.8) && (item == nullptr || tapAndWait(item, 0.8));
}

/// The make-up studio on a tool page (1 to 7), with the button that opens that page's list tapped.
inline bool makeupPage(int page, const char* opener) {
    if (!enter<MakeUpView>(2)) {
        return false;
    }
    for (int turn = 1; turn < page; ++turn) {
        if (!tapAndWait("pageNextArrow", 1.1)) {
            return false;
        }
    }
    return opener == nullptr || tapAndWait(opener, 1.6);
}

/// The dress-up studio on a category page (1 or 2) with one category's panel open.
inline bool dressupPage(int page, const char* category) {
    if (!enter<DressupView>(2)) {
        return false;
    }
    if (page == 2 && !tapAndWait("pageNextArrow", 1.1)) {
        return false;
    }
    return tapAndWait(category, 1.6);
}

/// Every stop, in the order a player meets them.
inline std::vector<Stop> stops() {
    return {
        {"splash", "testSplash", [] { return enter<testSplash>(0.5); }},
        {"main-menu", "MainScreen", [] { return enter<MainScreen>(2); }},
        {"mode-selection", "LevelScreen", [] { return enter<LevelScreen>(1.5); }},
        {"makeup-hair", "MakeUpView", [] { return makeupPage(1, nullptr); }},
        {"makeup-eye-colour", "MakeUpView", [] { return makeupPage(1, "eyeColorButton"); }},
        {"makeup-pencils", "MakeUpView", [] { return makeupPage(2, "pencilButtons[2]"); }},
        {"makeup-mascaras", "MakeUpView", [] { return makeupPage(3, "mascaraButtons[1]"); }},
        {"makeup-eye-shadow", "MakeUpView", [] { return makeupPage(4, "eyeShadowButton"); }},
        {"makeup-cheeks", "MakeUpView", [] { return makeupPage(5, "cheekGlowButton"); }},
        {"makeup-lips", "MakeUpView", [] { return makeupPage(6, "lipGlossButton"); }},
        {"makeup-jewels", "MakeUpView", [] { return makeupPage(7, "necklaceButton"); }},
        {"makeup-fan", "MakeUpView", [] { return makeupPage(1, nullptr) && openFan(); }},
        {"makeup-preview", "MakeUpView", [] { return makeupPage(1, nullptr) && openFan("previewToggle"); }},
        {"dressup-dress", "DressupView", [] { return enter<DressupView>(2); }},
        {"dressup-hair", "DressupView", [] { return dressupPage(1, "categoryButtons[4]"); }},
        {"dressup-earrings", "DressupView", [] { return dressupPage(2, "categoryButtons[6]"); }},
        {"dressup-background", "DressupView", [] { return dressupPage(2, "categoryButtons[9]"); }},
        {"dressup-fan", "DressupView", [] { return enter<DressupView>(2) && openFan(); }},
        {"dressup-preview", "DressupView", [] { return enter<DressupView>(2) && openFan("previewToggle"); }},
    };
}

/// The portrait shapes the layout must serve, from 9:21 to 3:4: phones' and tablets' surfaces as the
/// page hands them over (about 768 px wide), the design size and a few odd ones.
struct Shape {
    int w;
    int h;
};
/// Names a shape in test output.
inline void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.w << "x" << shape.h;
}
inline const std::vector<Shape>& shapes() {
    static const std::vector<Shape> all = {
        {768, 1024}, // the design size, 3:4
        {288, 384},  // 3:4, small
        {768, 1792}, // 9:21
        {780, 1688}, {720, 1680}, {768, 1662}, {768, 1707},  {768, 1706},
        {750, 1334}, {768, 1229}, {768, 1106}, {1080, 1920}, {600, 900},
    };
    return all;
}

} // namespace tour
