/*
 * Turns elapsed time into progress: intervals get update(t) on each advance, instants a single
 * update(1) per start. Reversing yields null unless overridden.
 */
#include "actions/Action.h"

#include "base/Log.h"

#include <algorithm>

namespace bl {

Action* Action::reverse() const {
    logf(LogLevel::Warning, "reverse: this action has no reverse");
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    Action::reverse();
    return nullptr;
}

void ActionInterval::advanceTo(double time) {
    elapsed_ = time;
    // Less than 0.0001 s short of the end counts as finished: with duration 0.5, time 0.49995
    // passes exactly 1, while 0.25 passes 0.5.
    done_ = time >= duration_ - kTimeTolerance;
    update(done_ ? 1.0f : static_cast<float>(std::max(0.0, time / duration_)));
}

ActionInterval* ActionInterval::reverse() const {
    Action::reverse();
    return nullptr;
}

void ActionInstant::advanceTo(double time) {
    elapsed_ = time;
    // Further advances must not repeat the effect; startWithTarget rearms it.
    if (!done_) {
        done_ = true;
        update(1);
    }
}

ActionInstant* ActionInstant::reverse() const {
    Action::reverse();
    return nullptr;
}

} // namespace bl
