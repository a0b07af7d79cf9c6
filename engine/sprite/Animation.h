#pragma once
// A named sequence of sprite frames shown at a fixed delay each.

#include "base/Ref.h"

#include <vector>

namespace bl {

class SpriteFrame;

class Animation : public Ref {
  public:
    /// An animation of frames, each shown for `delayPerFrame` seconds.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerFrame);

    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    /// Seconds for one pass through every frame.
    float duration() const { return delay_ * static_cast<float>(frames_.size()); }

  private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
};

} // namespace bl
