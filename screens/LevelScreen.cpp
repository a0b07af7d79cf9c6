#include "screens/LevelScreen.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerKeyboard.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "platform/NativeInterface.h"
#include "render/TextureCache.h"
#include "screens/ScreenKit.h"
#include "screens/ScreenRegistry.h"
#include "screens/TouchLayout.h"
#include "sprite/AnimationCache.h"
#include "sprite/Sprite.h"
#include "studio/EntryPictures.h"

bl::Scene* LevelScreen::createScene() {
    return screenkit::createScreenScene<LevelScreen>();
}

LevelScreen* LevelScreen::create() {
    return screenkit::createScreen<LevelScreen>();
}

bool LevelScreen::init() {
    if (!bl::Layer::init()) {
        return false;
    }
    NativeInterface::GASetScreen("LevelScreen");
    // The caches are emptied before the first sprite is created, so this screen's own pictures are
    // not among those dropped.
    bl::TextureCache::instance().removeAllTextures();
    bl::TextureCache::instance().removeUnusedTextures();
    bl::AnimationCache::destroyInstance();
    // Must come before the builders below, which take their positions and scales from m_.
    m_ = WindowMetrics::forSize(bl::Director::instance().winSize());
    bl::log("w=%f  w=%f", m_.W, m_.H);

    addBackdrop();
    addButtons();
    // The animations and the touch handler use the button and face pointers without a null test,
    // so addButtons has to run first.
    startIdleAnimations();
    addListeners();
    return true;
}

void LevelScreen::onEnter() {
    bl::Layer::onEnter();
    screenkit::keepOnlyAtlases();
}

void LevelScreen::addBackdrop() {
    screenkit::addSprite(this, "option_screen_1-01.jpg", "background", m_.centre(), -2)
        ->setScale(m_.fx, m_.fy);
    screenkit::addBackdropParticles(this, "bg_sparkle.plist", m_.centre(), m_.fx, m_.fy);
    screenkit::addBackdropParticles(this, "bg.plist", m_.centre(), m_.fx, m_.fy);
    screenkit::addBackdropParticles(this, "option_screen.plist", m_.point(168, 925), m_.fx, m_.fx);
    screenkit::addBackdropParticles(this, "option_screen.plist", m_.point(317, 325), m_.fx, m_.fx);
}

void LevelScreen::addButtons() {
    dressupButton =
        screenkit::addSprite(this, "btn_option_dressup.png", "dressupButton", m_.point(168.586, 924.333));
    makeupButton =
        screenkit::addSprite(this, "btn_option_makeup.png", "makeupButton", m_.point(317.516, 352.407));
    for (bl::Sprite* button : {dressupButton, makeupButton}) {
        button->setScale(m_.fx, m_.fy);
        button->runAction(bl::ScaleTo::create(0.5f, m_.fx));
    }
    homeButton = screenkit::addSprite(this, "btn_option_home.png", "homeButton", m_.point(733, 992));
    // The smaller factor keeps the corner button whole on a tall window.
    homeButton->setScale(m_.fs);
    TouchLayout touch(m_, {0, 0, m_.W, m_.H});
    for (bl::Sprite* button : {dressupButton, makeupButton, homeButton}) {
        button->setTapCondition([] { return true; });
        touch.add(button);
    }
    touch.apply();
    faceSprite =
        screenkit::addSprite(this, "option_char_face.png", "faceSprite", m_.point(88.161, 673.065), 1);
    faceSprite->setScale(m_.fx, m_.fy);
}

void LevelScreen::startIdleAnimations() {
    if (!screenkit::calmMotion()) {
        faceSprite->runAction(bl::RepeatForever::create(
            bl::Sequence::create(bl::RotateBy::create(1, -5), bl::RotateBy::create(1, 5))));
    }
    screenkit::wobbleForever(makeupButton, m_.fx, screenkit::randomPeriod(4, 5));
    screenkit::wobbleForever(dressupButton, m_.fx, screenkit::randomPeriod(4, 5));
    screenkit::wobbleForever(homeButton, m_.fs, screenkit::randomPeriod(2, 4));
}

// Called from init and again after a failed screen change. It does not check for existing
// listeners, so they must have been removed first, or one tap would be handled twice.
void LevelScreen::addListeners() {
    bl::EventDispatcher& dispatcher = bl::Director::instance().eventDispatcher();
    auto* touches = bl::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](bl::Touch* touch, bl::Event*) { return onTouchBegan(touch); };
    touches->onTouchMoved = [this](bl::Touch* touch, bl::Event*) {
        const bl::Vec2 at = convertTouchToNodeSpace(touch);
        bl::log("x=%f  y=%f", at.x, at.y);
    };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);

    // The back key is taken here so that it does nothing on this screen.
    auto* keys = bl::EventListenerKeyboard::create();
    keys->onKeyReleased = [](bl::KeyCode, bl::Event*) {};
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
}

bool LevelScreen::onTouchBegan(bl::Touch* touch) {
    const bl::Vec2 at = convertTouchToNodeSpace(touch);
    if (homeButton->touchBox().containsPoint(at)) {
        pressHome();
    }
    if (dressupButton->touchBox().containsPoint(at)) {
        chooseStudio(dressupButton, dressupChosen, assets::Area::Dressup);
    }
    if (makeupButton->touchBox().containsPoint(at)) {
        chooseStudio(makeupButton, makeupChosen, assets::Area::Makeup);
    }
    return true;
}

void LevelScreen::pressHome() {
    bl::Director::instance().eventDispatcher().removeAllEventListeners();
    screenkit::playEffect("btn_click.mp3");
    screenkit::pressPulse(homeButton, m_.fs, 0.9f, 0.5f);
    bl::TextureCache::instance().removeAllTextures();
    if (!enterScreen("MainScreen", 0.5f)) {
        // The menu did not build: stay, and take taps again.
        addListeners();
    }
}

// The chosen argument refers to one of the two member flags. Setting it is how the tap tells the
// later RedirectLevel call which studio to open, since the scheduled function takes no studio
// itself.
void LevelScreen::chooseStudio(bl::Sprite* button, bool& chosen, assets::Area area) {
    bl::Director::instance().eventDispatcher().removeAllEventListeners();
    screenkit::playEffect("btn_click.mp3");
    screenkit::pressPulse(button, m_.fx, 0.9f, 0.5f);
    screenkit::addParticles(this, "RightSel.plist", button->position(), m_.fx, m_.fy);
    chosen = true;
    // The studio's pictures are decoded during the sparkle; its build only uploads them.
    studio::preloadEntryPictures(area);
    // The delay leaves the press pulse and the sparkle time to be seen. No listener is active
    // meanwhile, so the choice cannot change before RedirectLevel runs.
    scheduleOnce([this](float) { RedirectLevel(); }, kStudioDelay, "RedirectLevel");
}

void LevelScreen::RedirectLevel() {
    bl::TextureCache::instance().removeAllTextures();
    bl::TextureCache::instance().removeUnusedTextures();
    bool opened = false;
    if (makeupChosen) {
        // enterScreen stands to the left of the || so that it is called whatever opened already
        // holds, and one success is enough to keep opened true.
        opened = enterScreen("MakeUpView", 0.5f) || opened;
    }
    if (dressupChosen) {
        opened = enterScreen("DressupView", 0.5f) || opened;
    }
    if (!opened) {
        // The studio did not build: stay, and take taps again.
        makeupChosen = dressupChosen = false;
        addListeners();
    }
}
