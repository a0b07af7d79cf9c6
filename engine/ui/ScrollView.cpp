/*
 * Scrolls by moving an inner container, which holds the added children, behind a scissor
 * rectangle. Touches come directly or from a child through interceptTouch, and both routes use
 * beginTouch, moveTouch and endTouch. A released drag may leave a velocity, which update turns
 * into a glide and then a bounce back, unless a touch or an automatic scroll takes precedence. On
 * each axis the resting offset lies between minOffset and 0, where 0 shows the left or bottom
 * edge.
 */
#include "ui/ScrollView.h"

#include "core/Director.h"
#include "events/EventDispatcher.h"
#include "events/EventListenerKeyboard.h"
#include "events/Touch.h"
#include "render/Renderer.h"
#include "ui/Button.h"

#include <algorithm>
#include <cmath>

namespace bl {

namespace {

constexpr double kVelocityWindow = 0.1; // seconds of drag that decide the glide's speed
constexpr float kMaxGlideSpeed = 6000;  // pixels per second
constexpr float kGlideFriction = 3;     // the glide's speed falls by e every 1/3 s
constexpr float kStopSpeed = 10;        // slower than this, the glide ends
constexpr float kCatchSpeed = 100;      // a touch on content gliding faster only stops it
constexpr float kOverscrollResistance = 0.5f;
constexpr float kMaxOverscroll = 0.5f; // fraction of the view size the content may be pulled past an end
constexpr float kOutsideDamping = 25;  // a glide past an end slows down quickly
constexpr float kSpringRate = 12;      // the bounce back closes 1 - 1/e of the gap every 1/12 s
constexpr float kSnapDistance = 0.5f;

bool keyboardNavigation = true;

// The content position shown for a raw drag position: past an end it follows at half speed, up to a limit.
float rubberBand(float raw, float low, float high, float limit) {
    // With high 0 and limit 200, a raw position of 100 shows 50, while 600 shows 200 instead of
    // 300.
    if (raw > high) {
        return high + std::min((raw - high) * kOverscrollResistance, limit);
    }
    if (raw < low) {
        return low - std::min((low - raw) * kOverscrollResistance, limit);
    }
    return raw;
}

// The raw drag position that shows a content position (the inverse of rubberBand).
float unRubberBand(float shown, float low, float high) {
    // Shown 50 past an end gives raw 100. The result is exact only below the limit, since beyond
    // it many raw positions show the same place.
    if (shown > high) {
        return high + (shown - high) / kOverscrollResistance;
    }
    if (shown < low) {
        return low - (low - shown) / kOverscrollResistance;
    }
    return shown;
}

float easeOutCubic(float t) {
    // Fast at first, then slowing: at t = 0.5 the result is already 0.875.
    return 1 - (1 - t) * (1 - t) * (1 - t);
}

} // namespace

ScrollView* ScrollView::create() {
    auto* view = new ScrollView;
    return finishCreate(view, view->init());
}

bool ScrollView::init() {
    if (!Widget::init()) {
        return false;
    }
    inner_ = Node::create();
    // Calls the base version directly, because with inner_ set the override would add the
    // container to itself.
    Node::insertChild(inner_, 0, kInvalidTag, {});
    setFocusEnabled(true);
    scheduleUpdate();
    return true;
}

void ScrollView::insertChild(Node* child, int localZ, int tag, const std::string& name) {
    if (!inner_) {
        Node::insertChild(child, localZ, tag, name);
        return;
    }
    if (name.empty()) {
        inner_->addChild(child, localZ, tag);
    } else {
        inner_->addChild(child, localZ, name);
        // The overload that takes a name has no tag parameter, so the tag is set separately.
        if (tag != kInvalidTag) {
            child->setTag(tag);
        }
    }
}

void ScrollView::setDirection(Direction direction) {
    if (direction == direction_) {
        return;
    }
    direction_ = direction;
    setOffset(clampToBounds(offset()));
}

void ScrollView::setContentSize(Size size) {
    Widget::setContentSize(size);
    if (inner_) {
        // Applies the minimum again, since the container may not be smaller than the view.
        setInnerContainerSize(inner_->contentSize());
    }
}

void ScrollView::setInnerContainerSize(Size size) {
    Size view = contentSize();
    size = {std::max(size.width, view.width), std::max(size.height, view.height)};
    // Taken before the resize to keep the top edge in place. With a view of height 100, an inner
    // height of 300 and offset -200, top is 100; growing to 500 gives offset -400, and the same
    // top edge shows.
    float top = offset().y + inner_->contentSize().height; // where the content's top edge lies in the view
    inner_->setContentSize(size);
    setOffset(clampToBounds({offset().x, top - size.height}));
}

Size ScrollView::innerContainerSize() const {
    return inner_->contentSize();
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScroll(true, seconds, attenuated);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    startAutoScroll(false, seconds, attenuated);
}

void ScrollView::jumpToBottom() {
    startAutoScroll(true, 0, false);
}

void ScrollView::jumpToTop() {
    startAutoScroll(false, 0, false);
}

bool ScrollView::isScrolling() const {
    // A finger that rests without dragging does not count, but content still past an end does.
    return dragging_ || autoScroll_ || velocity_ != Vec2() || clampToBounds(offset()) != offset();
}

void ScrollView::setKeyboardFocusNavigationEnabled(bool enabled) {
    keyboardNavigation = enabled;
}

bool ScrollView::isKeyboardFocusNavigationEnabled() {
    return keyboardNavigation;
}

void ScrollView::interceptTouch(TouchPhase phase, Widget* sender, Vec2 world) {
    switch (phase) {
    case TouchPhase::Began:
        if (isEnabled() && !touching_) {
            beginTouch(sender, world);
        }
        break;
    case TouchPhase::Moved:
        moveTouch(world);
        break;
    case TouchPhase::Ended:
        endTouch(true);
        break;
    case TouchPhase::Cancelled:
        endTouch(false);
        break;
    }
}

bool ScrollView::touchBegan(Touch& touch) {
    if (touching_ || !hitsShownNode(*this, touch.location())) {
        return false;
    }
    // No sender: the touch began on the view itself, so there is no child press to cancel.
    beginTouch(nullptr, touch.location());
    return true;
}

void ScrollView::touchMoved(Touch& touch) {
    moveTouch(touch.location());
}

void ScrollView::touchEnded(Touch&) {
    endTouch(true);
}

void ScrollView::touchCancelled(Touch&) {
    endTouch(false);
}

void ScrollView::onEnter() {
    Widget::onEnter();
    if (keyListener_) {
        return;
    }
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyPressed = [this](KeyCode key, Event*) { keyPressed(key); };
    Director::instance().eventDispatcher().addEventListenerWithSceneGraphPriority(keyListener_.get(), this);
}

void ScrollView::onExit() {
    // Ending the touch as not released starts no glide and lets go of the sender.
    endTouch(false);
    if (keyListener_) {
        Director::instance().eventDispatcher().removeEventListener(keyListener_.get());
        keyListener_ = nullptr;
    }
    Widget::onExit();
}

void ScrollView::keyPressed(KeyCode key) {
    if (!keyboardNavigation || !isFocusEnabled() || !isEnabled()) {
        return;
    }
    // A view that scrolls both ways uses the vertical keys.
    bool vertical = direction_ != Direction::Horizontal;
    if (key == (vertical ? KeyCode::Down : KeyCode::Right)) {
        moveFocus(1);
    } else if (key == (vertical ? KeyCode::Up : KeyCode::Left)) {
        moveFocus(-1);
    } else if (key == KeyCode::Enter && focused_) {
        focused_->click();
    }
}

void ScrollView::moveFocus(int step) {
    // The buttons that can be pressed, in reading order: top to bottom, or left to right.
    std::vector<Button*> buttons;
    for (Node* child : inner_->children()) {
        auto* button = dynamic_cast<Button*>(child);
        Affine toView = button ? button->nodeToParentTransform() : Affine();
        if (button && button->isEnabled() && button->isVisible() && toView.determinant() != 0) {
            buttons.push_back(button);
        }
    }
    if (buttons.empty()) {
        return;
    }
    bool vertical = direction_ != Direction::Horizontal;
    // Larger y comes first because y grows upwards. The stable sort keeps child order for buttons
    // level with each other.
    std::stable_sort(buttons.begin(), buttons.end(), [vertical](const Button* a, const Button* b) {
        return vertical ? a->position().y > b->position().y : a->position().x < b->position().x;
    });
    auto current = std::find(buttons.begin(), buttons.end(), focused_.get());
    // If the focused button is not in the list, a forward step takes the first button and a
    // backward step the last. Otherwise the index stops at the ends without wrapping: with three
    // buttons, index 2 plus 1 is clamped back to 2.
    long index = current == buttons.end() ? (step > 0 ? 0 : static_cast<long>(buttons.size()) - 1)
                                          : std::clamp<long>(current - buttons.begin() + step, 0,
                                                             static_cast<long>(buttons.size()) - 1);
    if (focused_) {
        focused_->setFocused(false);
    }
    focused_ = buttons[static_cast<size_t>(index)];
    focused_->setFocused(true);
    reveal(*focused_);
}

void ScrollView::reveal(const Node& child) {
    // Scroll just enough for the child's box (in the inner container) to lie inside the view.
    Rect box = child.boundingBox();
    Size view = contentSize();
    Vec2 shown = offset(), mask = axisMask();
    // Offsets that show the box lie in [-min, size - max]; a box larger than the view shows its top or left.
    if (mask.y != 0) {
        // For a box from y 250 to 300 in a view of height 100, low is -250 and high is -200, so an
        // offset of 0 moves to -200. A box from 0 to 150 gives low 0 and high -50, and -50 lines
        // up its top edge.
        float low = -box.minY(), high = view.height - box.maxY();
        shown.y = low > high ? high : std::clamp(shown.y, low, high);
    }
    if (mask.x != 0) {
        float low = -box.minX(), high = view.width - box.maxX();
        shown.x = low > high ? low : std::clamp(shown.x, low, high);
    }
    autoScroll_.reset();
    velocity_ = {};
    setOffset(clampToBounds(shown));
}

void ScrollView::beginTouch(Widget* sender, Vec2 world) {
    // Must be read before the velocity is cleared two lines below.
    bool gliding = velocity_.length() > kCatchSpeed;
    autoScroll_.reset();
    velocity_ = {};
    touching_ = true;
    dragging_ = false;
    pressSender_ = sender;
    touchStart_ = world;
    touchBeganPosition_ = world;
    lastTouchInView_ = toViewSpace(world);
    Vec2 shown = offset(), low = minOffset();
    // Starting from the matching raw position prevents a jump when content is caught past an end:
    // shown at 50, it gets raw 100, and 10 more pixels of pull show 55.
    rawDrag_ = {unRubberBand(shown.x, low.x, 0), unRubberBand(shown.y, low.y, 0)};
    samples_.clear();
    samples_.push_back({clock_, shown});
    if (gliding) {
        // Catching gliding content stops it; that touch is a drag, never a tap.
        dragging_ = true;
        if (pressSender_) {
            pressSender_->cancelPress();
        }
    }
}

void ScrollView::moveTouch(Vec2 world) {
    if (!touching_) {
        return;
    }
    if (!dragging_) {
        // Returning here leaves lastTouchInView_ at the start point, so the first move that
        // scrolls also covers the distance travelled within the threshold.
        if (distanceAlongAxes(touchStart_, world) <= kDragThreshold) {
            return;
        }
        dragging_ = true;
        if (pressSender_) {
            // From here on the touch belongs to the view, and lifting the finger must not click
            // the child.
            pressSender_->cancelPress();
        }
    }
    Vec2 inView = toViewSpace(world);
    Vec2 mask = axisMask();
    Vec2 delta = inView - lastTouchInView_;
    lastTouchInView_ = inView;
    // rawDrag_ is never clamped itself, even with bounce off: after a pull of 80 past an end, the
    // finger has to come back 80 before the content leaves that end.
    rawDrag_ = rawDrag_ + Vec2(delta.x * mask.x, delta.y * mask.y);
    Vec2 low = minOffset();
    Size view = contentSize();
    if (bounceEnabled_) {
        setOffset({rubberBand(rawDrag_.x, low.x, 0, view.width * kMaxOverscroll),
                   rubberBand(rawDrag_.y, low.y, 0, view.height * kMaxOverscroll)});
    } else {
        setOffset(clampToBounds(rawDrag_));
    }
    samples_.push_back({clock_, offset()});
    // Trims samples that are too old but keeps two; releaseVelocity checks the window again, so a
    // stale one does not count.
    while (samples_.size() > 2 && samples_.front().time < clock_ - kVelocityWindow) {
        samples_.pop_front();
    }
}

void ScrollView::endTouch(bool released) {
    if (!touching_) {
        return;
    }
    // The velocity has to be worked out before the samples are cleared. A touch that never became
    // a drag keeps the zero set in beginTouch.
    if (released && dragging_ && inertiaEnabled_) {
        velocity_ = releaseVelocity();
    }
    touching_ = false;
    dragging_ = false;
    pressSender_ = nullptr;
    samples_.clear();
}

Vec2 ScrollView::releaseVelocity() const {
    // The oldest drag sample within the window; a finger that rested before lifting has no speed left.
    auto first = std::find_if(samples_.begin(), samples_.end(),
                              [&](const Sample& s) { return s.time >= clock_ - kVelocityWindow; });
    // The time check also prevents a division by zero when the drag began and ended between two
    // updates, as clock_ advances only there.
    if (first == samples_.end() || clock_ <= first->time) {
        return {};
    }
    // Moving 60 pixels in 0.05 s gives 1200 pixels per second.
    Vec2 velocity = (offset() - first->position) * static_cast<float>(1.0 / (clock_ - first->time));
    float speed = velocity.length();
    if (speed > kMaxGlideSpeed) {
        velocity = velocity * (kMaxGlideSpeed / speed);
    }
    return speed < kStopSpeed ? Vec2() : velocity;
}

void ScrollView::startAutoScroll(bool toBottom, float seconds, bool attenuated) {
    velocity_ = {};
    autoScroll_ = AutoScroll{toBottom, offset(), std::max(seconds, 0.0f), 0, attenuated};
    // A jump takes effect at once rather than at the next update.
    if (seconds <= 0) {
        stepAutoScroll(0);
    }
}

void ScrollView::update(float dt) {
    // The clock runs during a touch too, because the drag samples are timed by it.
    clock_ += dt;
    if (touching_) {
        return;
    }
    if (autoScroll_) {
        stepAutoScroll(dt);
        return;
    }
    // Gliding first lets the bounce pull back, in the same frame, what the glide carried past an
    // end.
    stepGlide(dt);
    stepBounce(dt);
}

void ScrollView::stepAutoScroll(float dt) {
    AutoScroll& scroll = *autoScroll_;
    scroll.elapsed += dt;
    // Worked out anew at each step, so the scroll still ends at the right edge if the content is
    // resized on the way.
    Vec2 target = targetOf(scroll.toBottom);
    // A small tolerance so that summed frame times end the scroll on its last frame.
    if (scroll.elapsed >= scroll.duration - 1e-4f) {
        setOffset(target);
        autoScroll_.reset();
        return;
    }
    // A duration of zero has already returned above, so this cannot divide by zero.
    float t = scroll.elapsed / scroll.duration;
    float eased = scroll.attenuated ? easeOutCubic(t) : t;
    setOffset(scroll.from + (target - scroll.from) * eased);
}

void ScrollView::stepGlide(float dt) {
    if (velocity_ == Vec2()) {
        return;
    }
    Vec2 next = offset() + velocity_ * dt;
    Vec2 bounded = clampToBounds(next);
    // Without bounce, an axis that reaches its end stops there while the other may glide on.
    if (!bounceEnabled_) {
        if (bounded.x != next.x) {
            velocity_.x = 0;
        }
        if (bounded.y != next.y) {
            velocity_.y = 0;
        }
        next = bounded;
    }
    setOffset(next);
    float friction = bounded == next ? kGlideFriction : kOutsideDamping;
    // The exponential makes the loss of speed independent of the frame rate. Inside the bounds,
    // 1200 pixels per second falls to about 441 after 1/3 s.
    velocity_ = velocity_ * std::exp(-friction * dt);
    if (velocity_.length() < kStopSpeed) {
        velocity_ = {};
    }
}

void ScrollView::stepBounce(float dt) {
    Vec2 current = offset();
    Vec2 bounded = clampToBounds(current);
    if (bounded == current) {
        return;
    }
    // At 60 frames per second each step closes about 18% of the gap, so 100 pixels become about
    // 82.
    Vec2 next = current + (bounded - current) * (1 - std::exp(-kSpringRate * dt));
    if ((bounded - next).length() < kSnapDistance) {
        next = bounded;
        // Any remaining glide is stopped as well, or it would push the content out again on the
        // next frame.
        velocity_ = {};
    }
    setOffset(next);
}

// Gives 1 for an axis that scrolls and 0 for one that does not, to be multiplied into movements.
Vec2 ScrollView::axisMask() const {
    switch (direction_) {
    case Direction::Vertical:
        return {0, 1};
    case Direction::Horizontal:
        return {1, 0};
    case Direction::Both:
        break;
    }
    return {1, 1};
}

Vec2 ScrollView::minOffset() const {
    Size view = contentSize(), inner = inner_->contentSize();
    // A view of 100 with content of 300 gives -200. The cap at 0 also keeps the lower bound from
    // exceeding the upper one, which std::clamp requires.
    return {std::min(0.0f, view.width - inner.width), std::min(0.0f, view.height - inner.height)};
}

Vec2 ScrollView::clampToBounds(Vec2 value) const {
    Vec2 low = minOffset();
    return {std::clamp(value.x, low.x, 0.0f), std::clamp(value.y, low.y, 0.0f)};
}

Vec2 ScrollView::toViewSpace(Vec2 world) const {
    return convertToNodeSpace(world);
}

float ScrollView::distanceAlongAxes(Vec2 fromWorld, Vec2 toWorld) const {
    Vec2 moved = toViewSpace(toWorld) - toViewSpace(fromWorld);
    Vec2 mask = axisMask();
    // Back to window pixels: the view may be scaled.
    Affine world = nodeToWorldTransform();
    Vec2 alongAxes = {moved.x * mask.x, moved.y * mask.y};
    // Only the linear part of the transform is used, as a shift does not change a distance. In a
    // view scaled by 0.5, a finger movement of 20 window pixels is 40 in view space and becomes 20
    // again here, so the drag threshold feels the same at every scale.
    Vec2 inWindow = {world.a * alongAxes.x + world.c * alongAxes.y,
                     world.b * alongAxes.x + world.d * alongAxes.y};
    return inWindow.length();
}

void ScrollView::setOffset(Vec2 value) {
    inner_->setPosition(value);
}

Vec2 ScrollView::offset() const {
    return inner_->position();
}

Vec2 ScrollView::targetOf(bool bottom) const {
    Vec2 current = clampToBounds(offset());
    // y grows upwards, so offset 0 shows the bottom and the lowest offset the top. The horizontal
    // position is kept, apart from being brought within bounds.
    return {current.x, bottom ? 0.0f : minOffset().y};
}

void ScrollView::visit(Renderer& renderer, const Affine& parentToWorld, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    Affine world = parentToWorld * nodeToParentTransform();
    Size view = contentSize();
    // The push comes after the visibility check, so each push is matched by the pop below. The
    // rectangle needs this view's own transform, while Widget::visit is given the parent's.
    renderer.pushScissor(world.applyToRect({0, 0, view.width, view.height}));
    Widget::visit(renderer, parentToWorld, parentFlags);
    renderer.popScissor();
}

} // namespace bl
