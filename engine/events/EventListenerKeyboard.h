#pragma once
// A listener for key presses and releases (the back key among them).

#include "events/EventListener.h"
#include "events/KeyCode.h"

#include <functional>

namespace bl {

class Event;

class EventListenerKeyboard : public EventListener {
  public:
    /// A new listener with no callbacks, autoreleased.
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

  protected:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

} // namespace bl
