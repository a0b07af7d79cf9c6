/*
 * Puts an endlessly moving hand sprite beside a slider when the look state asks for one, leaving
 * it in that state for other code to reach.
 */
#include "studio/HandHint.h"

#include "actions/Actions.h"
#include "look/LookState.h"
#include "sprite/Sprite.h"

namespace studio {

bl::Sprite* addHandHint(bl::Node* scene, bl::Node* slider, float fx) {
    look::LookState& s = look::state();
    if (!s.HandDisplay) {
        return nullptr;
    }
    bl::Sprite* hand = bl::Sprite::create("hand.png");
    hand->setName("Hand");
    s.Hand = hand;
    hand->setScale(fx);
    // Anchored at its top centre, the picture hangs down from the corner it is placed on.
    hand->setAnchorPoint({0.5f, 1.0f});
    bl::Rect box = slider->boundingBox();
    hand->setPosition({box.maxX(), box.maxY()});
    scene->addChild(hand, 30);
    // The two moves cancel out, so the loop never drifts.
    hand->runAction(bl::RepeatForever::create(
        bl::Sequence::create({bl::MoveBy::create(0.5f, {0, 20}), bl::MoveBy::create(0.5f, {0, -20})})));
    return hand;
}

} // namespace studio
