#pragma once
// A listener that sees touches one by one: it claims a touch by returning true
// from onTouchBegan and then receives that touch's moves, end or cancel.

#include "events/EventListener.h"

#include <functional>

namespace bl {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
  public:
    /// A new listener with no callbacks, autoreleased.
    static EventListenerTouchOneByOne* create();

    /// Return true to claim the touch; a touch not claimed gets no further events here.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    /// When on, a touch this listener claims reaches no listener after it.
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

  protected:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

  private:
    bool swallow_ = false;
};

} // namespace bl
