#pragma once
// Actions that change one property of their node over a duration: position,
// scale, rotation, skew, opacity, or nothing (a delay).

#include "actions/Action.h"
#include "base/Math.h"

#include <cstdint>

namespace bl {

/// Moves the node to a position.
class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, Vec2 position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}

  private:
    Vec2 end_;
    Vec2 start_;
};

/// Moves the node by an offset; several at once add up.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, Vec2 delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveBy(float duration, Vec2 delta) : ActionInterval(duration), delta_(delta) {}

  private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

/// Scales the node to factors.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration), endX_(scaleX), endY_(scaleY) {}

    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

/// Multiplies the node's scale by factors.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

  protected:
    ScaleBy(float duration, float scaleX, float scaleY)
        : ScaleTo(duration, scaleX, scaleY), byX_(scaleX), byY_(scaleY) {}

  private:
    float byX_, byY_;
};

/// Rotates the node to an angle (degrees) the short way round.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

  private:
    float end_;
    float start_ = 0;
    float diff_ = 0;
};

/// Rotates the node by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}

  private:
    float delta_;
    float start_ = 0;
};

/// Skews the node to angles (degrees).
class SkewTo : public ActionInterval {
  public:
    static SkewTo* create(float duration, float skewX, float skewY);
    SkewTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    SkewTo(float duration, float skewX, float skewY) : ActionInterval(duration), endX_(skewX), endY_(skewY) {}

    float endX_, endY_;
    float startX_ = 0, startY_ = 0;
};

/// Skews the node by angles (degrees).
class SkewBy : public SkewTo {
  public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;

  protected:
    SkewBy(float duration, float deltaX, float deltaY)
        : SkewTo(duration, deltaX, deltaY), byX_(deltaX), byY_(deltaY) {}

  private:
    float byX_, byY_;
};

/// Fades the node's opacity to a value.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}

  private:
    uint8_t end_;
    uint8_t start_ = 255;
};

/// Fades the node's opacity to 255.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

  protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

/// Fades the node's opacity to 0.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

  protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

/// Waits.
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

  protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

} // namespace bl
