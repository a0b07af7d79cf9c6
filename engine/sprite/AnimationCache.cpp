#include "sprite/AnimationCache.h"

#include "sprite/Animation.h"

namespace bl {

namespace {
// Left alive at exit: its frames' textures cannot be freed once the driver is gone.
AnimationCache*& shared() {
    static AnimationCache* cache = nullptr;
    return cache;
}
} // namespace

AnimationCache& AnimationCache::instance() {
    if (!shared()) {
        shared() = new AnimationCache;
    }
    return *shared();
}

void AnimationCache::destroyInstance() {
    delete shared();
    shared() = nullptr;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (animation) {
        animations_[name] = animation;
    }
}

Animation* AnimationCache::animationByName(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

} // namespace bl
