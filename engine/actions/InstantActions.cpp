/*
 * Each action does its whole work in update() and ignores the progress passed in. Show, Hide and
 * RemoveSelf use the target unchecked, so it must be set first.
 */
#include "actions/InstantActions.h"

#include "core/Node.h"

namespace bl {

Show* Show::create() {
    return autoreleased(new Show);
}

Show* Show::clone() const {
    return create();
}

ActionInstant* Show::reverse() const {
    return Hide::create();
}

void Show::update(float) {
    target_->setVisible(true);
}

Hide* Hide::create() {
    return autoreleased(new Hide);
}

Hide* Hide::clone() const {
    return create();
}

ActionInstant* Hide::reverse() const {
    return Show::create();
}

void Hide::update(float) {
    target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return autoreleased(new RemoveSelf(cleanup));
}

RemoveSelf* RemoveSelf::clone() const {
    return create(cleanup_);
}

void RemoveSelf::update(float) {
    target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return autoreleased(new CallFunc(std::move(fn)));
}

CallFunc* CallFunc::clone() const {
    // The copy gets its own std::function, but pointers or references captured in it still lead to
    // the same objects.
    return create(fn_);
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw.
    if (fn_) {
        fn_();
    }
}

} // namespace bl
