#pragma once
// Actions made of actions: one after another, all at once, a number of times,
// or forever. Each part is driven by the time since the composite's start, so
// the leftover of one part's last frame carries into the next and loops do not
// drift.

#include "actions/Action.h"
#include "base/Ref.h"

#include <initializer_list>
#include <vector>

namespace bl {

/// Runs its actions one after another.
class Sequence : public ActionInterval {
  public:
    /// From a list; null entries are skipped.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    /// From a vector; null entries are skipped.
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    /// From arguments, e.g. create(a, b, c); a trailing nullptr is allowed and skipped.
    template <class... Rest> static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        return createWithVector(std::vector<FiniteTimeAction*>{first, rest...});
    }
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double time) override;
    void update(float t) override;

  protected:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);

  private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_; // start time of each part
    size_t current_ = 0;
    bool currentStarted_ = false;
};

/// Runs its actions at the same time; done when the longest is.
class Spawn : public ActionInterval {
  public:
    /// From a list; null entries are skipped.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    /// From a vector; null entries are skipped.
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    /// From arguments; a trailing nullptr is allowed and skipped.
    template <class... Rest> static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        return createWithVector(std::vector<FiniteTimeAction*>{first, rest...});
    }
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double time) override;
    void update(float t) override;

  protected:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);

  private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
};

/// Runs an action a number of times in a row.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void advanceTo(double time) override;
    void update(float t) override;

  protected:
    Repeat(FiniteTimeAction* action, unsigned times);

  private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned cycle_ = 0;
    double cycleStart_ = 0;
};

/// Runs an action again and again until it is stopped.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(FiniteTimeAction* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    /// The repeated action.
    FiniteTimeAction* innerAction() const { return inner_.get(); }

  protected:
    explicit RepeatForever(FiniteTimeAction* action) : inner_(action) {}

  private:
    RefPtr<FiniteTimeAction> inner_;
    double elapsed_ = 0;
    double cycleStart_ = 0;
};

} // namespace bl
