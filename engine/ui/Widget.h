#pragma once
// Base of the touch widgets (push button, scroll view, slider): an enabled
// state, one touch listener with scene-graph priority while the widget is in
// the running scene, and the hit rules every widget shares.

#include "base/Ref.h"
#include "core/Node.h"
#include "events/EventListenerTouchOneByOne.h"

namespace bl {

class ScrollView;
class Touch;

class Widget : public Node {
  public:
    /// Lets the widget take touches, or not.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Lets the widget take part in focus navigation by keys.
    void setFocusEnabled(bool enabled) { focusEnabled_ = enabled; }
    bool isFocusEnabled() const { return focusEnabled_; }

    /// True when the world point lies on the node as the player sees it: the node and its parents are
    /// visible, its world transform is not flat (scale 0), the point is inside its touch rectangle and
    /// no enclosing scroll view has clipped that point away.
    static bool hitsShownNode(const Node& node, Vec2 world);
    /// True when the node and every parent are visible.
    static bool isShownInTree(const Node& node);
    /// The nearest scroll view among the node's parents, or null.
    static ScrollView* enclosingScrollView(const Node& node);

    /// Forgets a press in progress (an enclosing scroll view took the touch over).
    virtual void cancelPress() {}

    void onEnter() override;
    void onExit() override;

  protected:
    Widget() = default;
    ~Widget() override;

    /// A touch began on the window; true claims it (the widget then gets its moves and its end).
    virtual bool touchBegan(Touch& touch) = 0;
    virtual void touchMoved(Touch& touch) = 0;
    virtual void touchEnded(Touch& touch) = 0;
    virtual void touchCancelled(Touch& touch) = 0;
    /// Called after the enabled state changed.
    virtual void enabledChanged() {}

  private:
    void listen();
    void stopListening();

    RefPtr<EventListenerTouchOneByOne> listener_;
    bool enabled_ = true;
    bool focusEnabled_ = false;
};

} // namespace bl
