/*
 * Turns a touch into a highlight and, on release, a click, while passing the same touch on to an
 * enclosing scroll view. A press starts in touchBegan, which looks up that view, and finishes in
 * endPress, also when the button leaves the scene. In between, the view may call cancelPress,
 * which clears tracking_ so that the release no longer clicks.
 */
#include "ui/Button.h"

#include "events/Touch.h"
#include "ui/ScrollView.h"

namespace bl {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto* button = new Button;
    bool ready = button->init();
    if (ready) {
        button->setAnchorPoint({0.5f, 0.5f});
        button->setCascadeOpacityEnabled(true);
        button->loadTextures(normal, pressed, disabled);
    }
    return finishCreate(button, ready);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    pictures_.load(*this, normal, pressed, disabled);
    showPicture();
}

void Button::showPicture() {
    // Touch and key focus share the pressed state, so ending one keeps it while the other still
    // holds.
    pictures_.show(isEnabled(), highlighted_ || focused_);
}

void Button::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) {
        return;
    }
    highlighted_ = highlighted;
    showPicture();
}

void Button::setFocused(bool focused) {
    if (focused == focused_) {
        return;
    }
    focused_ = focused;
    showPicture();
}

void Button::click() {
    if (isEnabled() && clickCallback_) {
        RefPtr<Button> keepAlive(this); // the callback may remove the button from the scene
        clickCallback_(this);
    }
}

bool Button::touchBegan(Touch& touch) {
    if (!isEnabled() || !hitsShownNode(*this, touch.location())) {
        return false;
    }
    tracking_ = true;
    lastWorld_ = touch.location();
    setHighlighted(true);
    scrollView_ = enclosingScrollView(*this);
    // The view is told last: one that is gliding fast calls cancelPress from here, which has to
    // undo the tracking and highlight set above.
    if (scrollView_) {
        scrollView_->interceptTouch(ScrollView::TouchPhase::Began, this, touch.location());
    }
    return true;
}

void Button::touchMoved(Touch& touch) {
    lastWorld_ = touch.location();
    if (scrollView_) {
        scrollView_->interceptTouch(ScrollView::TouchPhase::Moved, this, touch.location());
    }
    if (tracking_) {
        setHighlighted(hitsShownNode(*this, touch.location()));
    }
}

void Button::touchEnded(Touch& touch) {
    endPress(touch.location(), true);
}

void Button::touchCancelled(Touch& touch) {
    endPress(touch.location(), false);
}

void Button::endPress(Vec2 world, bool released) {
    RefPtr<Button> keepAlive(this); // leaving the view below may release the button
    // Decided before tracking_ is cleared below. The click itself waits until the press is fully
    // reset, so the callback sees a released button.
    bool clicked = released && tracking_ && isEnabled() && hitsShownNode(*this, world);
    if (scrollView_) {
        scrollView_->interceptTouch(
            released ? ScrollView::TouchPhase::Ended : ScrollView::TouchPhase::Cancelled, this, world);
        scrollView_ = nullptr;
    }
    tracking_ = false;
    setHighlighted(false);
    if (clicked) {
        click();
    }
}

void Button::cancelPress() {
    tracking_ = false;
    setHighlighted(false);
}

void Button::onExit() {
    endPress(lastWorld_, false);
    Widget::onExit();
}

} // namespace bl
