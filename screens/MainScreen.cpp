#include "screens/MainScreen.h"

#include "actions/Actions.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerTouchOneByOne.h"
#include "events/Touch.h"
#include "look/LookState.h"
#include "platform/NativeInterface.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "screens/ScreenKit.h"
#include "screens/ScreenRegistry.h"
#include "screens/TouchLayout.h"
#include "sprite/Sprite.h"

#include <algorithm>

namespace {

constexpr const char* kMusicOn = "default_btn_music_on_normal.png";
constexpr const char* kMusicOff = "default_btn_music_off_normal.png";

} // namespace

bl::Scene* MainScreen::createScene() {
    return screenkit::createScreenScene<MainScreen>();
}

MainScreen* MainScreen::create() {
    return screenkit::createScreen<MainScreen>();
}

bool MainScreen::init() {
    if (!bl::Layer::init()) {
        return false;
    }
    NativeInterface::GASetScreen("MainScreen");
    bl::TextureCache::instance().removeAllTextures();
    bl::TextureCache::instance().removeUnusedTextures();
    m_ = WindowMetrics::forSize(bl::Director::instance().winSize());

    addBackdrop();
    addDoll();
    addButtons();
    standDoll();
    startIdleAnimations();
    addTouchListener();
    return true;
}

void MainScreen::onEnter() {
    bl::Layer::onEnter();
    bl::AudioEngine::instance().playBackgroundMusic("quillaby.mp3", true);
}

bl::Sprite* MainScreen::addScaledSprite(const char* file, const char* name, bl::Vec2 position, float scale,
                                        int z) {
    bl::Sprite* sprite = screenkit::addSprite(this, file, name, position, z);
    sprite->setScale(scale);
    return sprite;
}

void MainScreen::addBackdrop() {
    screenkit::addSprite(this, "default_bg-01.jpg", "background", m_.centre())->setScale(m_.fx, m_.fy);
    screenkit::addBackdropParticles(this, "bg_sparkle.plist", m_.centre(), m_.fx, m_.fy);

    titleSprite = addScaledSprite("default_title.png", "titleSprite", {}, m_.fx);
    titleSprite->setAnchorPoint({0.5f, 1.0f});
    titleSprite->setPosition(-titleSprite->contentSize().width, m_.H + 35);

    screenkit::addBackdropParticles(this, "bg.plist", m_.centre(), m_.fx, m_.fy);
}

void MainScreen::addDoll() {
    characterLayer = bl::Layer::create();
    characterLayer->setName("characterLayer");
    characterLayer->setPosition(0, 0);
    addChild(characterLayer);

    bodySprite = bl::Sprite::create("default_char.png");
    bodySprite->setName("bodySprite");
    bodySprite->setAnchorPoint({0.5f, 0});
    characterLayer->addChild(bodySprite, 1);

    eyesOpenSprite = addScaledSprite("default_char_eye_open.png", "eyesOpenSprite", {}, 1, 1);
    eyesOpenSprite->setAnchorPoint({0.5f, 0});
    eyesClosedSprite = addScaledSprite("default_char_eye_close.png", "eyesClosedSprite", {}, 1, 1);
    eyesClosedSprite->setAnchorPoint({0.5f, 0});
    eyesClosedSprite->setVisible(false);
}

void MainScreen::standDoll() {
    // She grows with the window's height, but on a tall window only as far as her raised hand stays
    // clear of the play button.
    const float reach = bodySprite->texture()->contentRect().maxX();
    dollScale_ = reach > 0 ? std::min(m_.fy, playButton->boundingBox().minX() / reach) : m_.fy;
    // The doll stands on the bottom edge with her left edge on the window's.
    const bl::Vec2 feet(bodySprite->contentSize().width / 2 * dollScale_, 0);
    for (bl::Sprite* part : {bodySprite, eyesOpenSprite, eyesClosedSprite}) {
        part->setPosition(feet);
        part->setScale(dollScale_);
    }
}

void MainScreen::addButtons() {
    // Scaled by the smaller factor, so that on a tall window the buttons keep to the width: the
    // corner buttons stay apart and on screen, the play button beside the doll.
    playButton = addScaledSprite("default_btn_play_normal.png", "playButton", m_.point(550, 470.306), m_.fs);
    rateButton =
        addScaledSprite("default_btn_rate_normal.png", "rateButton", m_.point(590.02, 61.101), m_.fs);
    musicButton = addScaledSprite(musicPicture(), "musicButton", m_.point(705.561, 61.101), m_.fs);
    moreButton =
        addScaledSprite("default_btn_more_normal.png", "moreButton", m_.point(372.02, 61.101), m_.fs);
    // Play takes a tap until it has been pressed; the others always do.
    playButton->setTapCondition([this] { return playButton->opacity() == 255; });
    TouchLayout touch(m_, {0, 0, m_.W, m_.H});
    touch.add(playButton);
    for (bl::Sprite* button : {rateButton, musicButton, moreButton}) {
        button->setTapCondition([] { return true; });
        touch.add(button);
    }
    touch.apply();
}

void MainScreen::startIdleAnimations() {
    titleSprite->runAction(
        bl::EaseBounceOut::create(bl::MoveTo::create(0.8f, {m_.x(556.749), titleSprite->position().y})));
    titleSprite->runAction(bl::RepeatForever::create(
        bl::Sequence::create(bl::RotateBy::create(1.5f, -3), bl::RotateTo::create(1.5f, 0),
                             bl::RotateBy::create(1.5f, 3), bl::RotateTo::create(1.5f, 0))));

    for (bl::Sprite* part : {bodySprite, eyesOpenSprite, eyesClosedSprite}) {
        part->runAction(bl::RepeatForever::create(bl::Sequence::create(
            bl::ScaleTo::create(1.5f, dollScale_ * 0.99f), bl::ScaleTo::create(1.5f, dollScale_))));
    }
    eyesOpenSprite->runAction(bl::RepeatForever::create(bl::Sequence::create(
        bl::DelayTime::create(3), bl::Hide::create(), bl::DelayTime::create(0.2f), bl::Show::create())));
    eyesClosedSprite->runAction(bl::RepeatForever::create(bl::Sequence::create(
        bl::DelayTime::create(3), bl::Show::create(), bl::DelayTime::create(0.2f), bl::Hide::create())));

    playButton->runAction(bl::RepeatForever::create(bl::Sequence::create(
        bl::DelayTime::create(0.5f), bl::EaseCircleIn::create(bl::RotateBy::create(1, 720)),
        bl::EaseCircleIn::create(bl::RotateBy::create(1, -720)))));

    for (bl::Sprite* button : {moreButton, musicButton, rateButton}) {
        screenkit::wobbleForever(button, m_.fs, screenkit::randomPeriod(2, 4));
    }
}

void MainScreen::addTouchListener() {
    auto* listener = bl::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](bl::Touch* touch, bl::Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](bl::Touch* touch, bl::Event*) {
        const bl::Vec2 at = convertTouchToNodeSpace(touch);
        bl::log("%f     %f", at.x, at.y);
    };
    bl::Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
}

bool MainScreen::onTouchBegan(bl::Touch* touch) {
    const bl::Vec2 at = convertTouchToNodeSpace(touch);
    // Every check runs for the same touch; an idle more or rate button runs only its wobble.
    if (playButton->touchBox().containsPoint(at) && playButton->takesTaps()) {
        pressPlay();
    }
    if (moreButton->touchBox().containsPoint(at) && moreButton->numberOfRunningActions() == 1) {
        pressMore();
    }
    if (rateButton->touchBox().containsPoint(at) && rateButton->numberOfRunningActions() == 1) {
        pressRate();
    }
    if (musicButton->touchBox().containsPoint(at)) {
        pressMusic();
    }
    return true;
}

void MainScreen::pressPlay() {
    NativeInterface::hideMoreButton();
    screenkit::playEffect("btn_click_main.mp3");
    // No more input reaches this screen, and the lowered opacity blocks a second press.
    bl::Director::instance().eventDispatcher().removeAllEventListeners();
    playButton->setOpacity(254);
    screenkit::addParticles(this, "RightSel.plist", playButton->position(), m_.fx, m_.fy);
    screenkit::pressPulse(playButton, m_.fs, 0.9f, 0.1f);
    scheduleOnce([this](float) { RedirectLevel(); }, kPlayDelay, "RedirectLevel");
}

void MainScreen::pressMore() {
    screenkit::playEffect("btn_click.mp3");
    NativeInterface::ShowMoreAppsList();
    screenkit::pressPulse(moreButton, m_.fs, 0.9f, 0.1f);
}

void MainScreen::pressRate() {
    screenkit::playEffect("btn_click.mp3");
    NativeInterface::showRatingPrompt(true);
    screenkit::pressPulse(rateButton, m_.fs, 0.9f, 0.1f);
}

void MainScreen::pressMusic() {
    // The click plays at the old volume; muting keeps the music running silently.
    screenkit::playEffect("btn_click.mp3");
    screenkit::pressPulse(musicButton, m_.fs, 0.9f, 0.1f);
    look::LookState& look = look::state();
    look.Sound_flag = look.Sound_flag ? 0 : 1;
    const float volume = look.Sound_flag ? 1.0f : 0.0f;
    bl::AudioEngine::instance().setBackgroundMusicVolume(volume);
    bl::AudioEngine::instance().setEffectsVolume(volume);
    musicButton->setTexture(musicPicture());
}

const char* MainScreen::musicPicture() {
    return look::state().Sound_flag ? kMusicOn : kMusicOff;
}

void MainScreen::RedirectLevel() {
    bl::TextureCache::instance().removeAllTextures();
    if (!enterScreen("LevelScreen", 0.5f)) {
        // The mode selection did not build: play can be pressed again.
        playButton->setOpacity(255);
        // pressPlay removed all listeners, so restoring the opacity alone would leave the menu
        // without input.
        addTouchListener();
    }
}
