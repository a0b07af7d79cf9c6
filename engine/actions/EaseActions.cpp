/*
 * Bends the progress of one timed action: update() puts t through the subclass's ease() and hands
 * the result to the inner action, which does the real work on the node. Start and stop are passed
 * on too, so the inner action has its target before the first update. Subclasses supply the curve,
 * the way to copy themselves and, for the back curves, a reverse.
 */
#include "actions/EaseActions.h"

#include "actions/Easing.h"
#include "base/Log.h"

namespace bl {

namespace {

// True when there is an action to ease; logs otherwise.
bool hasAction(const ActionInterval* action) {
    if (!action) {
        logf(LogLevel::Warning, "ease: no action to ease");
    }
    return action != nullptr;
}

} // namespace

// The inner action must not be null; each create() checks that first. Its duration is copied once,
// so a later change to it is not followed.
ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(0), inner_(inner) {
    duration_ = inner->duration();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action is stopped only while it has a target.
    if (inner_->target()) {
        inner_->stop();
    }
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // From t = 1 on the curve is bypassed, so the inner action ends on exactly 1. Before that it
    // may get values outside 0 to 1: the back-in curve gives about -0.088 at t = 0.5.
    inner_->update(t >= 1 ? 1.0f : ease(t));
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return hasAction(action) ? autoreleased(new EaseBackIn(action)) : nullptr;
}
EaseBackIn* EaseBackIn::clone() const {
    // The inner action is cloned too, so the copy doesn't share its running state.
    return create(inner_->clone());
}
// Played backwards, the back-in curve is the back-out curve, hence the change of class. A null
// inner reverse gives null without the warning from create().
ActionInterval* EaseBackIn::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackOut::create(r) : nullptr;
}
float EaseBackIn::ease(float t) const {
    return easeBackIn(t);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return hasAction(action) ? autoreleased(new EaseBackOut(action)) : nullptr;
}
EaseBackOut* EaseBackOut::clone() const {
    return create(inner_->clone());
}
ActionInterval* EaseBackOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackIn::create(r) : nullptr;
}
float EaseBackOut::ease(float t) const {
    return easeBackOut(t);
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return hasAction(action) ? autoreleased(new EaseBackInOut(action)) : nullptr;
}
EaseBackInOut* EaseBackInOut::clone() const {
    return create(inner_->clone());
}
// This curve is its own mirror image, so the class stays the same.
ActionInterval* EaseBackInOut::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? EaseBackInOut::create(r) : nullptr;
}
float EaseBackInOut::ease(float t) const {
    return easeBackInOut(t);
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return hasAction(action) ? autoreleased(new EaseBounceOut(action)) : nullptr;
}
EaseBounceOut* EaseBounceOut::clone() const {
    return create(inner_->clone());
}
float EaseBounceOut::ease(float t) const {
    return easeBounceOut(t);
}

EaseCircleIn* EaseCircleIn::create(ActionInterval* action) {
    return hasAction(action) ? autoreleased(new EaseCircleIn(action)) : nullptr;
}
EaseCircleIn* EaseCircleIn::clone() const {
    return create(inner_->clone());
}
float EaseCircleIn::ease(float t) const {
    return easeCircleIn(t);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return hasAction(action) ? autoreleased(new EaseElasticOut(action, period)) : nullptr;
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(inner_->clone(), period_);
}
float EaseElasticOut::ease(float t) const {
    return easeElasticOut(t, period_);
}

EaseDecelerate* EaseDecelerate::create(ActionInterval* action) {
    return hasAction(action) ? autoreleased(new EaseDecelerate(action)) : nullptr;
}
EaseDecelerate* EaseDecelerate::clone() const {
    return create(inner_->clone());
}
float EaseDecelerate::ease(float t) const {
    return easeOutDecelerate(t);
}

} // namespace bl
