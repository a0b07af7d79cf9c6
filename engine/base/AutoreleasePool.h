#pragma once
// The pool of objects whose creator's reference is given back at the end of
// the frame. The director drains it once per frame.

#include <cstddef>
#include <vector>

namespace bl {

class Ref;

class AutoreleasePool {
  public:
    /// The process-wide pool.
    static AutoreleasePool& instance();
    /// Adds an object; it is released once at the next drain.
    void add(Ref* object);
    /// Releases every object added since the last drain.
    void drain();
    /// True when the object waits in the pool.
    bool contains(const Ref* object) const;
    /// Number of objects waiting.
    size_t size() const { return objects_.size(); }

  private:
    std::vector<Ref*> objects_;
};

} // namespace bl
