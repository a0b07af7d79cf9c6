#pragma once
// A slider: a bar, a progress bar filled up to the value and a ball the player
// drags. The value is a whole percent from 0 to 100. Touches are read in the
// slider's own space, so a rotated or scaled slider works the same way.

#include "ui/Widget.h"

#include <functional>
#include <string>

namespace bl {

class Sprite;
class SpriteFrame;

enum class SliderEventType { PercentChanged, BallDown, BallUp, Cancel };

class Slider : public Widget {
  public:
    using EventCallback = std::function<void(Ref* sender, SliderEventType type)>;

    /// A slider without pictures at 0 percent, autoreleased.
    static Slider* create();
    const char* typeName() const override { return "Slider"; }

    /// The bar's picture; the slider's content size becomes its size.
    void loadBarTexture(const std::string& file);
    /// The picture drawn over the bar from its start up to the value.
    void loadProgressBarTexture(const std::string& file);
    /// The ball's pictures; an empty file shows the normal picture in that state.
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");

    /// Sets the value, clamped to 0..100, without firing an event.
    void setPercent(int percent);
    int percent() const { return percent_; }
    /// Sets the function told of presses, moves, releases and cancels of the ball.
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }
    /// True while a touch holds the ball.
    bool isBallPressed() const { return pressed_; }

    void onExit() override;
    /// A slider that is enabled takes taps.
    bool takesTaps() const override { return isEnabled(); }

  protected:
    Slider() = default;
    bool init() override;
    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;
    void enabledChanged() override { showBall(); }
    /// The bar, widened by half a ball at each end and to the ball's height.
    Rect hitRect() const override;

  private:
    Sprite* replacePicture(Sprite* old, const std::string& file, Node* parent);
    void layout();
    void showBall();
    void showProgress();
    Size ballSize() const;
    int percentAt(float x) const;
    void follow(Vec2 world);
    void fire(SliderEventType type);
    /// Ends the press of the ball, if any, and reports how it ended.
    void releaseBall(SliderEventType event);

    Sprite* bar_ = nullptr;
    Sprite* progress_ = nullptr;
    RefPtr<SpriteFrame> progressFull_; // the whole progress picture, cropped to the value when drawn
    Node* ball_ = nullptr;             // holds the ball pictures, placed at the value
    Sprite* ballNormal_ = nullptr;
    Sprite* ballPressed_ = nullptr;
    Sprite* ballDisabled_ = nullptr;
    EventCallback callback_;
    int percent_ = 0;
    bool pressed_ = false;
    float grabOffset_ = 0; // from the ball's centre to the finger along the bar, so grabbing it does not jump
};

} // namespace bl
