/*
 * Shows the loading picture, asks the host to unpack the resources and waits for its answer. init
 * schedules unzipFile and turns on the frame update; update polls zipFlag, and once the host has
 * set it, schedules RedirectLevel. The touch handlers just record and log positions and have no
 * part in this flow.
 */
#include "screens/testSplash.h"

#include "app/ArchivePassword.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "platform/MessageBox.h"
#include "platform/NativeInterface.h"
#include "render/Label.h"
#include "screens/ScreenKit.h"
#include "screens/ScreenRegistry.h"
#include "sprite/Sprite.h"

bl::Scene* testSplash::createScene() {
    return screenkit::createScreenScene<testSplash>();
}

testSplash* testSplash::create() {
    return screenkit::createScreen<testSplash>();
}

bool testSplash::init() {
    if (!bl::Layer::init()) {
        return false;
    }
    metrics_ = WindowMetrics::forSize(bl::Director::instance().winSize());

    // One scale for both axes keeps the picture's proportions; it follows the window's height
    // factor, not its width.
    screenkit::addSprite(this, "Default~ipad.png", "picture", metrics_.centre())->setScale(metrics_.fy);

    bl::Label* caption = bl::Label::createWithSystemFont("Loading...", "Arial", 50, {0, 0},
                                                         bl::TextHAlignment::Left, bl::TextVAlignment::Top);
    caption->setAnchorPoint({0.5f, 0.5f});
    caption->setTextColor({255, 255, 255, 255});
    caption->setPosition(metrics_.point(384, 220));
    caption->setScale(metrics_.fy);
    caption->setName("caption");
    addChild(caption);

    addTouchListener();
    scheduleOnce([this](float) { unzipFile(); }, kRequestDelay, "unzipFile");
    // Without this, update would not run and the host's answer would go unnoticed.
    scheduleUpdate();
    return true;
}

void testSplash::addTouchListener() {
    auto* listener = bl::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](bl::Touch* touch, bl::Event*) {
        touchLocation_ = convertTouchToNodeSpace(touch);
        // Claiming the touch is what lets the moved and ended callbacks below receive it.
        return true;
    };
    listener->onTouchMoved = [this](bl::Touch* touch, bl::Event*) {
        touchLocation_ = convertTouchToNodeSpace(touch);
    };
    listener->onTouchEnded = [this](bl::Touch* touch, bl::Event*) {
        touchLocation_ = convertTouchToNodeSpace(touch);
        bl::log("Vec2(%.0f,%.0f)", touchLocation_.x, touchLocation_.y);
    };
    bl::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

void testSplash::update(float) {
    // The host's thread sets the flag; only this check clears it.
    int32_t success = 1;
    // The exchange succeeds only when the flag is 1 and sets it to 0 in the same atomic step, so
    // one report schedules one redirect. On failure it overwrites success with the flag's value,
    // which is why that variable is set afresh on every call.
    if (zipFlag.compare_exchange_strong(success, 0)) {
        scheduleOnce([this](float) { RedirectLevel(); }, kRedirectDelay, "RedirectLevel");
    }
}

void testSplash::unzipFile() {
    NativeInterface::unzipResources(archivePassword());
}

void testSplash::RedirectLevel() {
    if (!enterScreen("MainScreen", 0)) {
        // Nothing to move on to: the splash stays, as after a failed extraction, and says so.
        bl::MessageBox::show("", "There is some problem in downloading the Image. Please restart game");
    }
}
