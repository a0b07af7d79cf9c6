#pragma once
// The base classes of timed changes to a node. An action is started on a
// target, stepped by the action manager with the game time that passed, and
// removed when done. Finite actions keep their elapsed time in double
// precision and composites drive their parts by absolute time, so long loops
// keep exact time on the fixed-step clock.

#include "base/Math.h"
#include "base/Ref.h"

namespace bl {

class Node;

class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    /// A fresh copy that has not started, autoreleased.
    virtual Action* clone() const = 0;
    /// The action that undoes this one, autoreleased; null (with a log line) where there is none.
    virtual Action* reverse() const;
    /// True once the action has finished.
    virtual bool isDone() const = 0;
    /// Starts the action on a node; called by the action manager.
    virtual void startWithTarget(Node* target);
    /// Ends the action early or after it finished; the target is forgotten. Safe to call twice.
    virtual void stop();
    /// Advances by dt seconds of game time.
    virtual void step(double dt) = 0;
    /// Applies the state at progress t (0 at the start, 1 at the end; eases may go beyond).
    virtual void update(float t);

    /// The node the action runs on (null when not running).
    Node* target() const { return target_; }
    /// The node the action was last started on.
    Node* originalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }

  protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

  private:
    int tag_ = kInvalidTag;
};

/// An action with a known duration.
class FiniteTimeAction : public Action {
  public:
    /// Accumulated frame times this short of an end still count as reaching it, so a duration that is
    /// a whole number of fixed frames ends on the exact frame despite floating-point sums.
    static constexpr double kTimeTolerance = 1e-4;

    /// Duration in seconds (the float given to create(), to the microsecond).
    double duration() const { return duration_; }
    /// Seconds since the start.
    double elapsed() const { return elapsed_; }
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(double dt) override { advanceTo(elapsed_ + dt); }
    /// Moves the action to `time` seconds after its start and applies its state there.
    virtual void advanceTo(double time) = 0;
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

  protected:
    explicit FiniteTimeAction(float duration) : duration_(duration > 0 ? exactSeconds(duration) : 0) {}

    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

/// An action that changes its target gradually over its duration; subclasses implement update(t).
class ActionInterval : public FiniteTimeAction {
  public:
    void advanceTo(double time) override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

  protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
};

/// An action that happens at once, on its first step; subclasses implement update(t).
class ActionInstant : public FiniteTimeAction {
  public:
    void advanceTo(double time) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;

  protected:
    ActionInstant() : FiniteTimeAction(0) {}
};

} // namespace bl
