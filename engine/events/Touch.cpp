/*
 * Hands out autoreleased touches and keeps one step of location history.
 */
#include "events/Touch.h"

namespace bl {

Touch* Touch::create(int id, Vec2 location) {
    return autoreleased(new Touch(id, location));
}

void Touch::moveTo(Vec2 location) {
    previous_ = location_;
    location_ = location;
}

} // namespace bl
