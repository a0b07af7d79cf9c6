/*
 * Turns a tint percent into an angle and gives sprites the hue program for it. showStoredColour
 * picks the sprites that need it and lets tintSprites do the work.
 */
#include "studio/Tint.h"

#include "sprite/Sprite.h"
#include "studio/HueAngle.h"
#include "tint/HueManger.h"

namespace studio {

void tintSprites(HueManger* hue, const std::vector<bl::Sprite*>& sprites, float percent) {
    float angle = hueAngle(percent);
    for (bl::Sprite* sprite : sprites) {
        sprite->setProgramState(hue->getHueGLProgramState(angle));
    }
}

HueManger* showStoredColour(const std::vector<bl::Sprite*>& sprites, float percent) {
    std::vector<bl::Sprite*> tinted;
    for (bl::Sprite* sprite : sprites) {
        // At 0 percent a sprite that already has a program state is still included, so that its
        // former hue is reset.
        if (percent > 0 || sprite->programState() != nullptr) {
            tinted.push_back(sprite);
        }
    }
    if (tinted.empty()) {
        return nullptr;
    }
    HueManger* hue = HueManger::create();
    tintSprites(hue, tinted, percent);
    return hue;
}

} // namespace studio
