#pragma once
// Actions that run another action along an easing curve (see Easing.h).

#include "actions/Action.h"
#include "base/Ref.h"

namespace bl {

/// Runs an inner action with its progress passed through a curve.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The eased action.
    ActionInterval* innerAction() const { return inner_.get(); }

  protected:
    explicit ActionEase(ActionInterval* inner);
    /// The curve: eased progress for progress t.
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> inner_;
};

class EaseBackIn : public ActionEase {
  public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionInterval* reverse() const override;

  protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionInterval* reverse() const override;

  protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseBackInOut : public ActionEase {
  public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    ActionInterval* reverse() const override;

  protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseBounceOut : public ActionEase {
  public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;

  protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseCircleIn : public ActionEase {
  public:
    static EaseCircleIn* create(ActionInterval* action);
    EaseCircleIn* clone() const override;

  protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};
using EaseCircleActionIn = EaseCircleIn;

class EaseElasticOut : public ActionEase {
  public:
    /// period: length of one spring oscillation as a fraction of the duration.
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    float period() const { return period_; }

  protected:
    EaseElasticOut(ActionInterval* action, float period) : ActionEase(action), period_(period) {}
    float ease(float t) const override;

  private:
    float period_;
};

/// The scroll view's glide to rest (easeOutDecelerate).
class EaseDecelerate : public ActionEase {
  public:
    static EaseDecelerate* create(ActionInterval* action);
    EaseDecelerate* clone() const override;

  protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

} // namespace bl
