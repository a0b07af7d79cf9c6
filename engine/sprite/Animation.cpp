/*
 * Builds an autoreleased animation from a list of frames, leaving out null entries, so they add
 * nothing to its duration.
 */
#include "sprite/Animation.h"

#include "sprite/SpriteFrame.h"

namespace bl {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerFrame) {
    auto* animation = new Animation();
    for (SpriteFrame* frame : frames) {
        if (frame) {
            animation->frames_.emplace_back(frame);
        }
    }
    animation->delay_ = delayPerFrame;
    return autoreleased(animation);
}

} // namespace bl
