/*
 * Keeps up to three sprites as children of a widget and shows one by switching visibility, so a
 * state change loads nothing. load leaves visibility alone, so show has to follow it.
 */
#include "ui/StatePictures.h"

#include "sprite/Sprite.h"

namespace bl {

namespace {

Sprite* addPicture(Node& owner, const std::string& file) {
    Sprite* picture = Sprite::create(file);
    if (picture) {
        owner.addChild(picture);
    }
    return picture;
}

} // namespace

void showStatePicture(Sprite* normal, Sprite* pressed, Sprite* disabled, bool enabled, bool isPressed) {
    Sprite* shown = normal;
    // Disabled wins over pressed only if it has a picture; without one, a press still shows the
    // pressed picture.
    if (!enabled && disabled) {
        shown = disabled;
    } else if (isPressed && pressed) {
        shown = pressed;
    }
    for (Sprite* picture : {normal, pressed, disabled}) {
        if (picture) {
            picture->setVisible(picture == shown);
        }
    }
}

void StatePictures::load(Node& owner, const std::string& normal, const std::string& pressed,
                         const std::string& disabled) {
    // The old pictures leave the owner before their pointers are overwritten, or they would stay
    // on as children nobody can hide.
    for (Sprite* picture : {normal_, pressed_, disabled_}) {
        if (picture) {
            owner.removeChild(picture);
        }
    }
    normal_ = addPicture(owner, normal);
    pressed_ = pressed.empty() ? nullptr : addPicture(owner, pressed);
    disabled_ = disabled.empty() ? nullptr : addPicture(owner, disabled);
    // Without a normal picture the owner's size becomes zero, and the others are centred on its
    // origin.
    Size size = normal_ ? normal_->contentSize() : Size();
    owner.setContentSize(size);
    for (Sprite* picture : {normal_, pressed_, disabled_}) {
        if (picture) {
            picture->setPosition(size.width / 2, size.height / 2);
        }
    }
}

void StatePictures::show(bool enabled, bool pressed) {
    showStatePicture(normal_, pressed_, disabled_, enabled, pressed);
}

} // namespace bl
