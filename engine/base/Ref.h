#pragma once
// Intrusive reference counting. A new object starts with one reference held by
// its creator; autorelease() hands that reference to the current pool, which
// gives it back at the end of the frame.

#include <cassert>
#include <cstdint>
#include <utility>

namespace bl {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Takes one more reference.
    void retain() {
        assert(refCount_ > 0);
        ++refCount_;
    }
    /// Gives one reference back; the object is deleted when none is left.
    void release();
    /// Puts the object in the current autorelease pool, which releases it once at the end of the frame.
    Ref* autorelease();
    /// Number of references held.
    uint32_t refCount() const { return refCount_; }

  protected:
    Ref() = default;

  private:
    uint32_t refCount_ = 1;
};

/// Strong handle: retains on copy, releases on destruction.
template <class T> class RefPtr {
  public:
    RefPtr() = default;
    /// Adopts a pointer, taking one more reference.
    RefPtr(T* p) : p_(p) {
        if (p_) {
            p_->retain();
        }
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    ~RefPtr() {
        if (p_) {
            p_->release();
        }
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }

  private:
    T* p_ = nullptr;
};

/// Creates an object with one reference held by the returned handle.
template <class T, class... Args> RefPtr<T> makeRef(Args&&... args) {
    T* raw = new T(std::forward<Args>(args)...);
    RefPtr<T> handle(raw);
    raw->release();
    return handle;
}

/// Puts a new object in the autorelease pool and returns it with its own type.
template <class T> T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

/// Ends a create(): autoreleases the object when its init succeeded, otherwise frees it and returns null.
template <class T> T* finishCreate(T* object, bool initialised) {
    if (!initialised) {
        object->release();
        return nullptr;
    }
    return autoreleased(object);
}

} // namespace bl
