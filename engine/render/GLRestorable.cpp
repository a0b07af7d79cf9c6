#include "render/GLRestorable.h"

#include "render/GLInternal.h"

#include <array>
#include <cstddef>
#include <unordered_set>
#include <vector>

namespace bl {

namespace {

constexpr std::size_t kKinds = static_cast<std::size_t>(GLRestorable::Kind::Renderer) + 1;

std::array<std::unordered_set<GLRestorable*>, kKinds>& registry() {
    // Never destroyed at exit: objects may unregister after static destruction began.
    static auto* objects = new std::array<std::unordered_set<GLRestorable*>, kKinds>;
    return *objects;
}

} // namespace

GLRestorable::GLRestorable(Kind kind) : kind_(kind) {
    if (gl::restorable()) {
        registry()[static_cast<std::size_t>(kind_)].insert(this);
        registered_ = true;
    }
}

GLRestorable::~GLRestorable() {
    if (registered_) {
        registry()[static_cast<std::size_t>(kind_)].erase(this);
    }
}

void GLRestorable::restoreAll() {
    for (const auto& objects : registry()) {
        // A copy, and each looked up again: restoring one object may make or drop others.
        const std::vector<GLRestorable*> kind(objects.begin(), objects.end());
        for (GLRestorable* object : kind) {
            if (objects.count(object)) {
                object->restoreGL();
            }
        }
    }
}

} // namespace bl
