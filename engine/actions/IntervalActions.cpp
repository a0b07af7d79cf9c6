/*
 * Each action here follows one pattern: create() stores the goal, startWithTarget() reads the
 * node's current value, and update() sets the value for progress t. The start is read when the
 * action starts, not when it is created, so an action can be made long before it runs. The
 * relative scale and skew actions reuse the update() of their absolute forms by working out an end
 * value at the start.
 */
#include "actions/IntervalActions.h"

#include "core/Node.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

// Progress outside 0 to 1 is not clamped, so an easing curve that overshoots carries the value
// past its end.
float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

} // namespace

// --- MoveTo ---

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->position();
}

void MoveTo::update(float t) {
    target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

// --- MoveBy ---

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return create(duration_, delta_ * -1);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin at the same point, so the first update sees no outside movement.
    start_ = previous_ = target->position();
}

// Example with two moves, +10 and +20, on a node at 0. At t = 0.5 the first sets 5; the second
// shifts its start to 5 and sets 15. At t = 1 the first shifts its start to 10 and sets 20; the
// second shifts to 10 and sets 30, the sum of both.
void MoveBy::update(float t) {
    // Whatever else moved the node since the last step shifts this move's start along with it.
    start_ = start_ + (target_->position() - previous_);
    Vec2 position = start_ + delta_ * t;
    target_->setPosition(position);
    // Without this the next update would take this action's own step for outside movement.
    previous_ = position;
}

// --- ScaleTo / ScaleBy ---

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo* ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY));
}

ScaleBy* ScaleBy::clone() const {
    return create(duration_, byX_, byY_);
}

ScaleBy* ScaleBy::reverse() const {
    // Reciprocal factors undo the scaling: 2 becomes 0.5. The factors must not be zero.
    return create(duration_, 1 / byX_, 1 / byY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // The base must run first because it reads the start scale. The end values hold the bare
    // factors until they are replaced here: a node at 1.5 scaled by 2 ends at 3.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// --- RotateTo / RotateBy ---

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The short way (at most half a turn), ending exactly on the angle asked for: the start is the
    // current angle moved by whole turns.
    diff_ = std::remainder(end_ - target->rotation(), 360.0f);
    // From 350 to 10 degrees, the remainder of -340 is 20, so the turn runs from -10 to 10 instead
    // of back through 340 degrees.
    start_ = end_ - diff_;
}

void RotateTo::update(float t) {
    target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const {
    return create(duration_, delta_);
}

RotateBy* RotateBy::reverse() const {
    return create(duration_, -delta_);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    // The angle is not shortened, so 720 makes two full turns. It is set from the stored start, so
    // rotation applied by others in the meantime is overwritten, unlike in MoveBy.
    target_->setRotation(start_ + delta_ * t);
}

// --- SkewTo / SkewBy ---

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return autoreleased(new SkewTo(duration, skewX, skewY));
}

SkewTo* SkewTo::clone() const {
    return create(duration_, endX_, endY_);
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->skewX();
    startY_ = target->skewY();
}

void SkewTo::update(float t) {
    target_->setSkewX(lerp(startX_, endX_, t));
    target_->setSkewY(lerp(startY_, endY_, t));
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return autoreleased(new SkewBy(duration, deltaX, deltaY));
}

SkewBy* SkewBy::clone() const {
    return create(duration_, byX_, byY_);
}

SkewBy* SkewBy::reverse() const {
    return create(duration_, -byX_, -byY_);
}

void SkewBy::startWithTarget(Node* target) {
    // As in ScaleBy, the base reads the start first; here the offsets are added, so reverse()
    // negates them.
    SkewTo::startWithTarget(target);
    endX_ = startX_ + byX_;
    endY_ = startY_ + byY_;
}

// --- fades ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

FadeTo* FadeTo::clone() const {
    return create(duration_, end_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    // Eased progress can overshoot: fading from 0 to 255 at t = 1.1 gives 280.5, which does not
    // fit in a uint8_t.
    float value = std::clamp(lerp(start_, end_, t), 0.0f, 255.0f);
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

FadeIn* FadeIn::clone() const {
    return create(duration_);
}

FadeTo* FadeIn::reverse() const {
    // The reverse fades to 0, not to the opacity the node had before the fade-in.
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

FadeOut* FadeOut::clone() const {
    return create(duration_);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// --- DelayTime ---

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const {
    return create(duration_);
}

DelayTime* DelayTime::reverse() const {
    // A wait is the same in both directions.
    return create(duration_);
}

} // namespace bl
