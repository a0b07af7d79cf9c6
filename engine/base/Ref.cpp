/*
 * Counts references and keeps a pool of objects that are each owed one release.
 */
#include "base/Ref.h"

#include "base/AutoreleasePool.h"

#include <algorithm>

namespace bl {

Ref::~Ref() = default;

void Ref::release() {
    assert(refCount_ > 0);
    // The object may be gone after this, so no member may be touched.
    if (--refCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    // Takes over the caller's reference without retaining; an object added twice is released
    // twice.
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects that autorelease others; take the list first.
    std::vector<Ref*> pending;
    pending.swap(objects_);
    for (Ref* object : pending) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace bl
