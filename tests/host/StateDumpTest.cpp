// The dump tells where every node lies on screen and where a tap acts on the controls.

#include "StateDump.h"

#include "core/Director.h"
#include "core/Scene.h"
#include "ui/ScrollView.h"

#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <string>

namespace {

struct Box {
    float x, y, w, h;
};

// The box a node's dump gives under key, or nothing; the node's own fields end where its children begin.
std::optional<Box> boxOf(const std::string& dump, const std::string& node, const std::string& key) {
    size_t start = dump.find("\"name\":\"" + node + "\"");
    if (start == std::string::npos) {
        ADD_FAILURE() << node << " is not in the dump";
        return std::nullopt;
    }
    std::string fields = dump.substr(start, dump.find("\"children\"", start) - start);
    static const std::string number = "(-?[0-9.e+-]+)";
    std::smatch match;
    if (!std::regex_search(fields, match,
                           std::regex("\"" + key + "\":\\{\"x\":" + number + ",\"y\":" + number +
                                      ",\"w\":" + number + ",\"h\":" + number + "\\}"))) {
        return std::nullopt;
    }
    return Box{std::stof(match[1]), std::stof(match[2]), std::stof(match[3]), std::stof(match[4])};
}

bl::Node* addNode(bl::Node* parent, const char* name, bl::Size size, bl::Vec2 at) {
    bl::Node* node = bl::Node::create();
    node->setName(name);
    node->setContentSize(size);
    node->setPosition(at);
    parent->addChild(node);
    return node;
}

class StateDumpBoxes : public ::testing::Test {
  protected:
    void SetUp() override {
        bl::Director& director = bl::Director::instance();
        director.reset();
        director.setWinSize({720, 1600});
        scene = bl::Scene::create();
        director.runWithScene(scene);
        director.mainLoop();
    }
    void TearDown() override { bl::Director::instance().reset(); }

    bl::Scene* scene = nullptr;
};

TEST_F(StateDumpBoxes, GiveTheWindowAndEveryNodesBoxAndTheTouchAreaOfControlsThatTakeTapsNow) {
    auto always = [] { return true; };
    addNode(scene, "plain", {100, 50}, {10, 20});

    bl::Node* scaled = addNode(scene, "scaled", {40, 20}, {200, 300});
    scaled->setAnchorPoint({0.5f, 0.5f});
    scaled->setScale(2);
    addNode(scaled, "child", {10, 10}, {0, 0});

    bl::Node* turned = addNode(scene, "turned", {40, 20}, {100, 100});
    turned->setAnchorPoint({0.5f, 0.5f});
    turned->setRotation(90);
    turned->setTapCondition(always);

    bl::Node* grown = addNode(scene, "grown", {30, 30}, {400, 400});
    grown->setTapCondition(always);
    grown->setTouchMargins({.left = 5, .bottom = 6, .right = 7, .top = 8});

    bool pageShown = false;
    addNode(scene, "offPage", {30, 30}, {0, 600})->setTapCondition([&] { return pageShown; });
    bl::Node* hidden = addNode(scene, "hidden", {30, 30}, {0, 700});
    hidden->setTapCondition(always);
    hidden->setVisible(false);
    bl::Node* flat = addNode(scene, "flat", {30, 30}, {0, 800});
    flat->setTapCondition(always);
    flat->setScale(0);

    bl::ScrollView* view = bl::ScrollView::create();
    view->setName("view");
    view->setContentSize({100, 100});
    view->setPosition({500, 500});
    scene->addChild(view);
    addNode(view, "halfShown", {40, 40}, {50, 80})->setTapCondition(always);
    addNode(view, "scrolledAway", {40, 40}, {0, 120})->setTapCondition(always);

    // The next screen's surface changes size: the running screen's boxes stay in its own window.
    bl::Director::instance().setWinSize({1000, 2000});
    std::string dump = host::stateDumpJson();
    EXPECT_NE(dump.find(R"("window":{"w":720,"h":1600,"content_scale":1})"), std::string::npos);

    struct Case {
        const char* node;
        Box bounds;
        std::optional<Box> touch;
    };
    const Case cases[] = {
        {"plain", {10, 20, 100, 50}, std::nullopt},
        {"scaled", {160, 280, 80, 40}, std::nullopt},
        {"child", {160, 280, 20, 20}, std::nullopt},
        {"turned", {90, 80, 20, 40}, Box{90, 80, 20, 40}},
        {"grown", {400, 400, 30, 30}, Box{395, 394, 42, 44}},
        {"offPage", {0, 600, 30, 30}, std::nullopt},
        {"hidden", {0, 700, 30, 30}, std::nullopt},
        {"flat", {0, 800, 0, 0}, std::nullopt},
        {"halfShown", {550, 580, 40, 40}, Box{550, 580, 40, 20}},
        {"scrolledAway", {500, 620, 40, 40}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        std::optional<Box> bounds = boxOf(dump, c.node, "bounds");
        ASSERT_TRUE(bounds);
        EXPECT_NEAR(bounds->x, c.bounds.x, 1e-3);
        EXPECT_NEAR(bounds->y, c.bounds.y, 1e-3);
        EXPECT_NEAR(bounds->w, c.bounds.w, 1e-3);
        EXPECT_NEAR(bounds->h, c.bounds.h, 1e-3);
        std::optional<Box> touch = boxOf(dump, c.node, "touch");
        ASSERT_EQ(touch.has_value(), c.touch.has_value());
        if (touch) {
            EXPECT_NEAR(touch->x, c.touch->x, 1e-3);
            EXPECT_NEAR(touch->y, c.touch->y, 1e-3);
            EXPECT_NEAR(touch->w, c.touch->w, 1e-3);
            EXPECT_NEAR(touch->h, c.touch->h, 1e-3);
        }
    }

    // The same control gets its touch area as soon as its page is shown.
    pageShown = true;
    EXPECT_TRUE(boxOf(host::stateDumpJson(), "offPage", "touch"));
}

} // namespace
