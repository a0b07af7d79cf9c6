/*
 * Creates both kinds of listener on the heap, since their protected constructors keep outside code
 * from building them directly.
 */
#include "events/EventListenerKeyboard.h"
#include "events/EventListenerTouchOneByOne.h"

namespace bl {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne);
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new EventListenerKeyboard);
}

} // namespace bl
