#pragma once
// Animations by name, shared by the game; the game may destroy it whole to
// free the frames it holds.

#include "base/Ref.h"

#include <string>
#include <unordered_map>

namespace bl {

class Animation;

class AnimationCache {
  public:
    /// The shared cache, made on first use (again after destroyInstance).
    static AnimationCache& instance();
    /// Destroys the shared cache and the references it holds.
    static void destroyInstance();

    /// Stores an animation under a name (replacing an older one).
    void addAnimation(Animation* animation, const std::string& name);
    /// The animation of that name, or null.
    Animation* animationByName(const std::string& name) const;
    /// Drops one animation.
    void removeAnimation(const std::string& name);
    /// Number of animations.
    size_t size() const { return animations_.size(); }

  private:
    std::unordered_map<std::string, RefPtr<Animation>> animations_;
};

} // namespace bl
