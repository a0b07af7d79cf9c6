#pragma once
// A scrolling view: its content size is the visible rectangle, its children
// live in an inner container that the player drags (with inertia, and a bounce
// at the ends) or that scrolls by itself in a given time. Drawing is clipped
// to the view. Widgets inside it hand their touches to it, so a drag that
// starts on a button scrolls and cancels the button's click.

#include "events/EventListenerKeyboard.h"
#include "ui/Button.h"
#include "ui/Widget.h"

#include <deque>
#include <optional>

namespace bl {

class ScrollView : public Widget {
  public:
    enum class Direction { Vertical, Horizontal, Both };
    enum class TouchPhase { Began, Moved, Ended, Cancelled };

    /// How far (window pixels, along the scrolling axis) a touch moves before it drags the view.
    static constexpr float kDragThreshold = 10;

    /// A vertical view of no size yet (give it one with setContentSize), autoreleased.
    static ScrollView* create();
    const char* typeName() const override { return "ScrollView"; }

    /// Chooses the axes the view scrolls along.
    void setDirection(Direction direction);
    Direction direction() const { return direction_; }
    /// Sets the visible rectangle's size; the inner container is never smaller.
    void setContentSize(Size size) override;
    /// Sets the size of the scrolled content (at least the view's size); the content's top edge stays put.
    void setInnerContainerSize(Size size);
    Size innerContainerSize() const;
    /// The node that holds the children and moves when the view scrolls.
    Node* innerContainer() const { return inner_; }

    /// Scrolls until the bottom of the content shows, in the given time; attenuated slows down at the end.
    void scrollToBottom(float seconds, bool attenuated);
    /// Scrolls until the top of the content shows, in the given time.
    void scrollToTop(float seconds, bool attenuated);
    /// Shows the bottom of the content at once.
    void jumpToBottom();
    /// Shows the top of the content at once.
    void jumpToTop();
    /// True while the view moves: dragged, gliding, bouncing back or scrolling by itself.
    bool isScrolling() const;

    /// The world position where the current (or last) touch on the view or on a widget inside it began.
    Vec2 touchBeganPosition() const { return touchBeganPosition_; }

    /// Lets the content be dragged past its ends and spring back (on by default).
    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    /// Lets the content glide on after a quick drag (on by default).
    void setInertiaScrollEnabled(bool enabled) { inertiaEnabled_ = enabled; }
    /// Turns focus navigation by keys on or off for every view (on by default): with it, and the view's
    /// focus enabled, the arrow keys move the focus from button to button in the view and Enter clicks.
    static void setKeyboardFocusNavigationEnabled(bool enabled);
    static bool isKeyboardFocusNavigationEnabled();

    /// A widget inside the view reports a phase of the touch it claimed.
    void interceptTouch(TouchPhase phase, Widget* sender, Vec2 world);

    void update(float dt) override;
    void visit(Renderer& renderer, const Affine& parentToWorld, uint32_t parentFlags) override;
    void onEnter() override;
    void onExit() override;

  protected:
    ScrollView() = default;
    bool init() override;
    void insertChild(Node* child, int localZ, int tag, const std::string& name) override;
    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;

  private:
    struct Sample {
        double time;
        Vec2 position;
    };
    struct AutoScroll {
        bool toBottom;
        Vec2 from;
        float duration;
        float elapsed;
        bool attenuated;
    };

    void beginTouch(Widget* sender, Vec2 world);
    void moveTouch(Vec2 world);
    void endTouch(bool released);
    void startAutoScroll(bool toBottom, float seconds, bool attenuated);
    void stepAutoScroll(float dt);
    void stepGlide(float dt);
    void stepBounce(float dt);
    Vec2 axisMask() const;
    Vec2 minOffset() const;
    Vec2 clampToBounds(Vec2 offset) const;
    Vec2 toViewSpace(Vec2 world) const;
    float distanceAlongAxes(Vec2 fromWorld, Vec2 toWorld) const;
    Vec2 releaseVelocity() const;
    void keyPressed(KeyCode key);
    void moveFocus(int step);
    void reveal(const Node& child);
    void setOffset(Vec2 offset);
    Vec2 offset() const;
    Vec2 targetOf(bool bottom) const;

    Node* inner_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounceEnabled_ = true;
    bool inertiaEnabled_ = true;

    double clock_ = 0; // game time seen by update(), to time the drag for inertia
    bool touching_ = false;
    bool dragging_ = false;
    RefPtr<Widget> pressSender_; // widget whose press a drag cancels
    Vec2 touchStart_;
    Vec2 touchBeganPosition_;
    Vec2 lastTouchInView_;
    Vec2 rawDrag_; // where the finger has dragged the content, before the rubber band
    std::deque<Sample> samples_;
    Vec2 velocity_;
    std::optional<AutoScroll> autoScroll_;
    RefPtr<EventListenerKeyboard> keyListener_;
    RefPtr<Button> focused_; // the button key navigation points at
};

} // namespace bl
