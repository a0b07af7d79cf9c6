#include "ui/Slider.h"

#include "events/Touch.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrame.h"
#include "ui/StatePictures.h"

#include <algorithm>
#include <cmath>

namespace bl {

Slider* Slider::create() {
    auto* slider = new Slider;
    return finishCreate(slider, slider->init());
}

bool Slider::init() {
    if (!Widget::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    ball_ = Node::create();
    ball_->setCascadeOpacityEnabled(true);
    addChild(ball_, 2);
    return true;
}

// Returns null for an empty file or a failed load, so the caller must store the result over its
// old pointer, whose picture has just left the parent.
Sprite* Slider::replacePicture(Sprite* old, const std::string& file, Node* parent) {
    if (old) {
        parent->removeChild(old);
    }
    if (file.empty()) {
        return nullptr;
    }
    Sprite* picture = Sprite::create(file);
    if (picture) {
        parent->addChild(picture);
    }
    return picture;
}

void Slider::loadBarTexture(const std::string& file) {
    bar_ = replacePicture(bar_, file, this);
    if (bar_) {
        bar_->setLocalZOrder(0);
        // The size must change before layout, which places the ball and stretches the progress
        // picture by it.
        setContentSize(bar_->contentSize());
    }
    layout();
}

void Slider::loadProgressBarTexture(const std::string& file) {
    progress_ = replacePicture(progress_, file, this);
    // showProgress puts a cut frame on the sprite, so the whole one is kept here for later cuts to
    // start from.
    progressFull_ = progress_ ? progress_->spriteFrame() : nullptr;
    if (progress_) {
        progress_->setLocalZOrder(1);
        progress_->setAnchorPoint({0, 0.5f});
    }
    layout();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    ballNormal_ = replacePicture(ballNormal_, normal, ball_);
    ballPressed_ = replacePicture(ballPressed_, pressed, ball_);
    ballDisabled_ = replacePicture(ballDisabled_, disabled, ball_);
    showBall();
}

void Slider::setPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == percent_) {
        return;
    }
    percent_ = percent;
    layout();
}

void Slider::layout() {
    Size size = contentSize();
    if (bar_) {
        bar_->setPosition(size.width / 2, size.height / 2);
    }
    ball_->setPosition(size.width * static_cast<float>(percent_) / 100, size.height / 2);
    showProgress();
}

void Slider::showProgress() {
    if (!progress_ || !progressFull_) {
        return;
    }
    // The progress picture stretched over the bar, then cut at the value.
    Size size = contentSize();
    Rect full = progressFull_->rect();
    float fraction = static_cast<float>(percent_) / 100;
    Rect shown(full.minX(), full.minY(), full.size.width * fraction, full.size.height);
    progress_->setSpriteFrame(SpriteFrame::create(progressFull_->texture(), shown, {0, 0}, shown.size));
    progress_->setPosition(0, size.height / 2);
    // Scaled by the whole picture's width, not the cut one's: a picture 100 wide on a slider 200
    // wide gets scale 2, so at 40 percent the cut of 40 covers 80.
    float scaleX = full.size.width > 0 ? size.width / full.size.width : 1;
    float scaleY = full.size.height > 0 ? size.height / full.size.height : 1;
    progress_->setScale(scaleX, scaleY);
}

void Slider::showBall() {
    showStatePicture(ballNormal_, ballPressed_, ballDisabled_, isEnabled(), pressed_);
}

Size Slider::ballSize() const {
    return ballNormal_ ? ballNormal_->contentSize() : Size();
}

Rect Slider::hitRect() const {
    // The bar, widened by half a ball at each end and to the ball's height, so a thin bar is easy to hit.
    Size size = contentSize(), ball = ballSize();
    float bottom = std::min(0.0f, (size.height - ball.height) / 2);
    float top = std::max(size.height, (size.height + ball.height) / 2);
    return {-ball.width / 2, bottom, size.width + ball.width, top - bottom};
}

int Slider::percentAt(float x) const {
    float width = contentSize().width;
    if (width <= 0) {
        // Without a width there is nothing to divide by; returning the current value makes follow
        // see no change.
        return percent_;
    }
    return std::clamp(static_cast<int>(std::lround(x / width * 100)), 0, 100);
}

bool Slider::touchBegan(Touch& touch) {
    if (!isEnabled() || !hitsShownNode(*this, touch.location())) {
        return false;
    }
    RefPtr<Slider> keepAlive(this); // a listener may remove the slider
    Vec2 local = convertToNodeSpace(touch.location());
    Vec2 ball = ball_->position();
    Size ballArea = ballSize();
    bool onBall =
        std::abs(local.x - ball.x) <= ballArea.width / 2 && std::abs(local.y - ball.y) <= ballArea.height / 2;
    grabOffset_ = onBall ? local.x - ball.x : 0;
    pressed_ = true;
    showBall();
    fire(SliderEventType::BallDown);
    follow(touch.location());
    return true;
}

void Slider::touchMoved(Touch& touch) {
    if (pressed_) {
        follow(touch.location());
    }
}

void Slider::touchEnded(Touch&) {
    releaseBall(SliderEventType::BallUp);
}

void Slider::touchCancelled(Touch&) {
    releaseBall(SliderEventType::Cancel);
}

void Slider::releaseBall(SliderEventType event) {
    if (!pressed_) {
        return;
    }
    // Cleared before the event, so a listener that asks isBallPressed gets false.
    pressed_ = false;
    showBall();
    fire(event);
}

void Slider::onExit() {
    // Leaving the scene drops the touch silently: no listener runs while the tree changes.
    pressed_ = false;
    showBall();
    Widget::onExit();
}

void Slider::follow(Vec2 world) {
    // With the ball at 100 of 200 and grabbed at 106, the offset 6 gives 50 percent again, so the
    // grab alone fires no change.
    int percent = percentAt(convertToNodeSpace(world).x - grabOffset_);
    if (percent == percent_) {
        return;
    }
    setPercent(percent);
    fire(SliderEventType::PercentChanged);
}

void Slider::fire(SliderEventType type) {
    if (callback_) {
        RefPtr<Slider> keepAlive(this);
        callback_(this, type);
    }
}

} // namespace bl
