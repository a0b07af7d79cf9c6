#pragma once
// Actions that happen at once: show, hide, remove the node, call a function.

#include "actions/Action.h"

#include <functional>

namespace bl {

/// Makes the node visible.
class Show : public ActionInstant {
  public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

  protected:
    Show() = default;
};

/// Makes the node invisible.
class Hide : public ActionInstant {
  public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

  protected:
    Hide() = default;
};

/// Removes the node from its parent (with cleanup unless told otherwise).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

  protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

  private:
    bool cleanup_;
};

/// Calls a function.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;
    void update(float t) override;

  protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

  private:
    std::function<void()> fn_;
};

} // namespace bl
