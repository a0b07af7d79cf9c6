#include "makeup/FaceRig.h"

#include "actions/Actions.h"
#include "look/LookState.h"
#include "makeup/MakeupCatalog.h"
#include "sprite/Sprite.h"
#include "studio/Thumbnails.h"
#include "tint/HueManger.h"

namespace makeup {

namespace {

constexpr float kEyesOpenSeconds = 3.0f;
constexpr float kEyesClosedSeconds = 0.2f;
constexpr uint32_t kHairBackStyles = 0x4D16; // 1, 2, 4, 8, 10, 11, 14

bl::Sprite* createLayerSprite(const FaceRow& row, const WindowMetrics& m) {
    bl::Sprite* sprite = row.kind == PictureKind::Frame
                             ? bl::Sprite::createWithSpriteFrameName(row.firstPicture)
                             : bl::Sprite::create(row.firstPicture);
    sprite->setName(row.memberName);
    bl::Vec2 centre = m.centre();
    sprite->setPosition({centre.x + m.x(row.offset.x), centre.y + m.y(row.offset.y)});
    // FxFy stretches the axes separately; otherwise fy serves both and the picture keeps its
    // proportions.
    if (row.scale == FaceScale::FxFy) {
        sprite->setScale(m.fx, m.fy);
    } else {
        sprite->setScale(m.fy);
    }
    return sprite;
}

// Item numbers start at 1, so 0 counts as nothing chosen, as does a row without an item pointer.
bool hasItem(const FaceRow& row) {
    return row.item != nullptr && *row.item >= 1;
}

// Always tints even at 0 percent, while WhenPercent needs a value above 0.
bool wantsTint(const FaceRow& row) {
    bool hasPercent = row.percent != nullptr && *row.percent > 0;
    switch (row.tint) {
    case EntryTint::None:
        return false;
    case EntryTint::Always:
        return true;
    case EntryTint::WhenPercent:
        return hasPercent;
    }
    return false;
}

} // namespace

bool hairHasBack(int n) {
    // Bit n stands for style n: shifting 0x4D16 by 4 gives 0x4D1, which is odd, so style 4 has a
    // back; by 3 it gives 0x9A2, which is even, so style 3 has none. The range test comes first
    // because shifting by a negative or too large count is undefined.
    return n >= 0 && n <= 15 && ((kHairBackStyles >> n) & 1u) != 0;
}

std::string FaceRig::pictureName(const char* pattern, int n) {
    return studio::pictureName(pattern, n);
}

std::string FaceRig::pictureName(const char* pattern, int a, int b) {
    return studio::pictureName(pattern, a, b);
}

void FaceRig::addBackground(bl::Node* studio, const WindowMetrics& metrics) {
    const FaceRow& row = faceRow(FaceLayer::Background);
    bl::Sprite* background = createLayerSprite(row, metrics);
    sprites_[index(FaceLayer::Background)] = background;
    studio->addChild(background, row.z);
}

void FaceRig::addFace(bl::Node* studio, const WindowMetrics& metrics) {
    for (const FaceRow& row : faceRows()) {
        if (row.layer == FaceLayer::Background) {
            continue;
        }
        sprites_[index(row.layer)] = createLayerSprite(row, metrics);
        dressLayer(row, true);
        studio->addChild(sprite(row.layer), row.z);
    }
    wearHairBack(look::state().HairNo);
    startBlink();
}

void FaceRig::showLook() {
    for (const FaceRow& row : faceRows()) {
        if (row.layer != FaceLayer::Background) {
            dressLayer(row, false);
        }
    }
    wearHairBack(look::state().HairNo);
    for (FaceLayer layer : entryTintOrder()) {
        if (!wantsTint(faceRow(layer))) {
            sprite(layer)->setProgramState(nullptr);
        }
    }
    tintAtEntry();
}

void FaceRig::dressLayer(const FaceRow& row, bool entry) {
    bl::Sprite* layer = sprite(row.layer);
    if (!entry) {
        // Back to the state a layer is made in; the blink keeps the eyes' visibility.
        if (row.pattern != nullptr && !hasItem(row)) {
            setPicture(row.layer, row.firstPicture);
        }
        layer->setOpacity(255);
        if (row.blink == BlinkRole::None) {
            layer->setVisible(true);
        }
    }
    if (row.pattern != nullptr && hasItem(row)) {
        setPicture(row.layer, row.style != nullptr ? pictureName(row.pattern, *row.style, *row.item)
                                                   : pictureName(row.pattern, *row.item));
    }
    if (row.transparentAtEntry || (row.transparentWithoutItem && !hasItem(row))) {
        layer->setOpacity(0);
    }
    if (row.opacityFlag != nullptr) {
        layer->setOpacity(*row.opacityFlag ? 255 : 0);
    }
    if (row.hiddenAtEntry && (entry || row.blink == BlinkRole::None)) {
        layer->setVisible(false);
    }
}

void FaceRig::wearHairBack(int hair) {
    bool back = hairHasBack(hair);
    sprite(FaceLayer::HairBack)->setVisible(back);
    if (back) {
        setPicture(FaceLayer::HairBack, pictureName("makeup_hairstyle_%d_back.png", hair));
    }
}

// Open-eye layers are hidden after 3 s and shown again 0.2 s later; closed-eye layers do the
// opposite. All use the same delays and start together, so they alternate in a 3.2 s cycle.
void FaceRig::startBlink() {
    for (const FaceRow& row : faceRows()) {
        if (row.blink == BlinkRole::None) {
            continue;
        }
        bool open = row.blink == BlinkRole::OpenEye;
        auto close = [&]() -> bl::FiniteTimeAction* {
            // The cast gives both branches a common type; Hide and Show pointers do not convert to
            // each other.
            return open ? static_cast<bl::FiniteTimeAction*>(bl::Hide::create()) : bl::Show::create();
        };
        auto reopen = [&]() -> bl::FiniteTimeAction* {
            return open ? static_cast<bl::FiniteTimeAction*>(bl::Show::create()) : bl::Hide::create();
        };
        sprite(row.layer)->runAction(bl::RepeatForever::create(
            bl::Sequence::create({bl::DelayTime::create(kEyesOpenSeconds), close(),
                                  bl::DelayTime::create(kEyesClosedSeconds), reopen()})));
    }
}

void FaceRig::tintAtEntry() {
    look::LookState& s = look::state();
    bool first = true;
    for (FaceLayer layer : entryTintOrder()) {
        const FaceRow& row = faceRow(layer);
        if (!wantsTint(row)) {
            continue;
        }
        // One tint object per layer: layers sharing an object would share its angle.
        HueManger* hue = HueManger::create();
        // Only the first layer tinted, in entryTintOrder, has its object stored in the look state.
        if (first) {
            s.huemanger = hue;
            first = false;
        }
        // The percent is read here without a null test, so a row marked Always needs a percent
        // pointer too.
        sprite(layer)->setProgramState(hue->getHueGLProgramState(hueAngle(*row.percent)));
    }
}

// The pixel is in the Face sprite's own space, so the result follows that sprite's position and
// scale.
bl::Vec2 FaceRig::facePoint(bl::Vec2 pixel) const {
    return sprite(FaceLayer::Face)->convertToWorldSpace(pixel);
}

void FaceRig::wearHair(int n) {
    wearHairBack(n);
    sprite(FaceLayer::HairFront)->setOpacity(255);
    setPicture(FaceLayer::HairFront, pictureName("makeup_hairstyle_%d.png", n));
}

void FaceRig::wear(const Category& c, int n) {
    bl::Sprite* layer = sprite(c.layer);
    // Undoes takeOff, which clears both opacity and visibility; restoring one alone would leave
    // the layer unseen.
    if (c.reveal) {
        layer->setVisible(true);
        layer->setOpacity(255);
    }
    if (c.base != FaceLayer::None) {
        // Opacity is used because a blink action may show the base layer again, and at opacity 0
        // it still stays unseen.
        sprite(c.base)->setOpacity(0);
    }
    if (c.style != nullptr) {
        // The open and closed pictures change together so that the blink alternates between
        // matching ones. A category with a style therefore needs closedLayer and closedPicture as
        // well.
        setPicture(c.layer, pictureName(c.picture, *c.style, n));
        setPicture(c.closedLayer, pictureName(c.closedPicture, *c.style, n));
    } else {
        setPicture(c.layer, pictureName(c.picture, n));
    }
}

void FaceRig::takeOff(FaceLayer layer) {
    sprite(layer)->setOpacity(0);
    sprite(layer)->setVisible(false);
}

// Restores only the pictures; opacity and visibility stay as earlier calls left them.
void FaceRig::resetLashes() {
    for (FaceLayer layer : {FaceLayer::EyelashClose, FaceLayer::EyelashBase, FaceLayer::EyelashOpen}) {
        setPicture(layer, faceRow(layer).firstPicture);
    }
}

void FaceRig::closeEyes() {
    for (const FaceRow& row : faceRows()) {
        if (row.blink == BlinkRole::None) {
            continue;
        }
        // The blink is paused first, so it cannot switch the visibility set on the next line.
        sprite(row.layer)->pause();
        sprite(row.layer)->setVisible(row.blink == BlinkRole::ClosedEye);
    }
}

// Visibility is left as closeEyes set it; the resumed blink changes it at its next step.
void FaceRig::openEyes() {
    for (const FaceRow& row : faceRows()) {
        if (row.blink != BlinkRole::None) {
            sprite(row.layer)->resume();
        }
    }
}

// BlinkRole::None acts as a wildcard here and returns the open and closed layers together, in
// table order.
std::vector<bl::Node*> FaceRig::eyeLayers(BlinkRole role) const {
    std::vector<bl::Node*> layers;
    for (const FaceRow& row : faceRows()) {
        if (row.blink != BlinkRole::None && (role == BlinkRole::None || row.blink == role)) {
            layers.push_back(sprite(row.layer));
        }
    }
    return layers;
}

// The row's kind decides how the name is looked up, so each new picture must be of the same kind
// as the layer's first: a sprite frame name or a texture file.
void FaceRig::setPicture(FaceLayer layer, const std::string& name) {
    if (faceRow(layer).kind == PictureKind::Frame) {
        sprite(layer)->setSpriteFrame(name);
    } else {
        sprite(layer)->setTexture(name);
    }
}

} // namespace makeup
