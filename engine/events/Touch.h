#pragma once
// One finger on the screen, in window pixels with the origin at the bottom left.

#include "base/Math.h"
#include "base/Ref.h"

namespace bl {

class Touch : public Ref {
  public:
    /// A touch that starts at a location.
    static Touch* create(int id, Vec2 location);

    /// The host's identifier of the finger.
    int id() const { return id_; }
    /// Where the finger is now.
    Vec2 location() const { return location_; }
    /// Where the finger was at the previous event.
    Vec2 previousLocation() const { return previous_; }
    /// Where the finger first touched.
    Vec2 startLocation() const { return start_; }
    /// Movement since the previous event.
    Vec2 delta() const { return location_ - previous_; }
    /// Records a new location (the old one becomes the previous location).
    void moveTo(Vec2 location);

  protected:
    Touch(int id, Vec2 location) : id_(id), location_(location), previous_(location), start_(location) {}

  private:
    int id_;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

} // namespace bl
