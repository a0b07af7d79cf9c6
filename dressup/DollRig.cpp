#include "dressup/DollRig.h"

#include "actions/Actions.h"
#include "look/LookState.h"
#include "render/Texture2D.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrameCache.h"
#include "studio/Thumbnails.h"
#include "tint/HueManger.h"

namespace dressup {

namespace {

constexpr float kEyesOpenSeconds = 3.0f;
constexpr float kEyesClosedSeconds = 0.2f;

// A number below 1 shows picture 1, as the doll does at entry; no picture 0 exists.
int pictureNumber(int n) {
    return n >= 1 ? n : 1;
}

// Bit n of the mask answers for item n. The range test comes first because a shift by a negative
// or too large count is undefined.
bool maskHas(uint32_t mask, int n, int highest) {
    return n >= 0 && n <= highest && ((mask >> n) & 1u) != 0;
}

bl::Sprite* createLayerSprite(const RigLayer& row, const WindowMetrics& m) {
    bl::Sprite* sprite = row.kind == PictureKind::Frame
                             ? bl::Sprite::createWithSpriteFrameName(row.firstPicture)
                             : bl::Sprite::create(row.firstPicture);
    sprite->setName(row.memberName);
    sprite->setPosition(m.centre());
    // FxFy stretches width and height separately; otherwise fy serves for both and the picture
    // keeps its proportions.
    if (row.scale == RigScale::FxFy) {
        sprite->setScale(m.fx, m.fy);
    } else {
        sprite->setScale(m.fy);
    }
    return sprite;
}

bool wantsTint(const RigLayer& row) {
    bool hasItem = row.item != nullptr && *row.item >= 1;
    // Read for every row whatever its rule, so a row passed here needs a percent pointer, while
    // item may be null.
    bool hasPercent = *row.percent > 0;
    switch (row.tint) {
    case EntryTint::None:
        return false;
    case EntryTint::Always:
        return true;
    case EntryTint::WhenItem:
        return hasItem;
    case EntryTint::WhenPercent:
        return hasPercent;
    }
    return false;
}

} // namespace

// The set bits are 1, 2, 4, 5, 8 to 12, 14 and 15; styles 0, 3, 6, 7 and 13 have no back picture.
bool hairHasBack(int n) {
    return maskHas(0xDF36, n, 15);
}

// The set bits are 4, 11 and 14, all of them styles that have a back picture.
bool hairBackBehindBody(int n) {
    return maskHas(0x4810, n, 14);
}

std::string DollRig::pictureName(const char* pattern, int n) {
    return studio::pictureName(pattern, n);
}

std::string DollRig::pictureName(const char* pattern, int a, int b) {
    return studio::pictureName(pattern, a, b);
}

void DollRig::addBackground(bl::Node* studio, const WindowMetrics& metrics) {
    const RigLayer& row = rigLayer(DollLayer::Background);
    bl::Sprite* background = createLayerSprite(row, metrics);
    sprites_[index(DollLayer::Background)] = background;
    studio->addChild(background, row.z);
    // Below 1 the sprite keeps the table's first picture; showBackground itself would turn 0 into
    // picture 1.
    if (*row.item >= 1) {
        showBackground(*row.item);
    }
}

void DollRig::addLayers(bl::Node* studio, const WindowMetrics& metrics) {
    bl::SpriteFrameCache::instance().addSpriteFramesWithFile(kDressupAtlas);
    for (const RigLayer& row : rigLayers()) {
        sprites_[index(row.layer)] = createLayerSprite(row, metrics);
        dressLayer(row, true);
    }
    applyOutfitAtEntry();
    startBlink();
    for (const RigLayer& row : rigLayers()) {
        studio->addChild(sprite(row.layer), row.z);
    }
    wearHair(look::state().HairNo);
}

void DollRig::showLook() {
    for (const RigLayer& row : rigLayers()) {
        dressLayer(row, false);
    }
    applyOutfitAtEntry();
    wearHair(look::state().HairNo);
    showBackground(look::state().BgNo);
    for (DollLayer layer : entryTintOrder()) {
        if (!wantsTint(rigLayer(layer))) {
            sprite(layer)->setProgramState(nullptr);
        }
    }
    tintAtEntry();
}

void DollRig::dressLayer(const RigLayer& row, bool entry) {
    bl::Sprite* layer = sprite(row.layer);
    bool hasItem = row.item != nullptr && *row.item >= 1;
    if (!entry) {
        // Back to the state a layer is made in; the blink keeps the eyes' visibility.
        if (row.pattern != nullptr && !hasItem) {
            setPicture(row.layer, row.firstPicture);
        }
        layer->setOpacity(255);
        if (row.blink == BlinkRole::None) {
            show(row.layer, true);
        }
    }
    if (row.pattern != nullptr && hasItem) {
        setPicture(row.layer, row.style != nullptr ? pictureName(row.pattern, *row.style, *row.item)
                                                   : pictureName(row.pattern, *row.item));
    }
    if (row.transparentWithoutItem && !hasItem) {
        layer->setOpacity(0);
    }
    if (row.opacityFlag != nullptr) {
        layer->setOpacity(*row.opacityFlag ? 255 : 0);
    }
    if (row.hiddenAtEntry && (entry || row.blink == BlinkRole::None)) {
        show(row.layer, false);
    }
}

float DollRig::keepLeftOf(float right) {
    bl::Sprite* body = sprite(DollLayer::Body);
    const float scale = body->scaleX();
    // Her picture's right edge from its middle, where she stands at the window's centre.
    const float reach = body->texture()->contentRect().maxX() - body->contentSize().width / 2;
    if (reach <= 0 || body->position().x + reach * scale <= right) {
        return scale;
    }
    const float fitted = (right - body->position().x) / reach;
    for (const RigLayer& row : rigLayers()) {
        if (row.scale != RigScale::FxFy) {
            sprite(row.layer)->setScale(fitted);
        }
    }
    return fitted;
}

void DollRig::applyOutfitAtEntry() {
    const look::LookState& s = look::state();
    using L = DollLayer;
    setPicture(L::Dress, pictureName("dress_%d.png", pictureNumber(s.DressNo)));
    if (s.DressNo == 10) {
        setPicture(L::DressFront, "dress_10_front.png");
        show(L::DressFront, true);
    }
    // Either half of the pair puts on both; the other half shows its picture 1.
    if (s.TopNo >= 1 || s.BottomNo >= 1) {
        // Runs after the dress 10 step, so a top or bottom in the look state wins over the dress
        // and its front. With TopNo 3 and BottomNo 0 the doll wears top_3 and bottom_1.
        show(L::Dress, false);
        show(L::DressFront, false);
        show(L::Bottom, true);
        show(L::Top, true);
        show(L::TopFront, true);
    }
    setPicture(L::Bottom, pictureName("bottom_%d.png", pictureNumber(s.BottomNo)));
    setPicture(L::Top, pictureName("top_%d.png", pictureNumber(s.TopNo)));
    setPicture(L::TopFront, pictureName("top_%d_fornt.png", pictureNumber(s.TopNo)));
}

// Open eyes hide after 3 seconds and return 0.2 seconds later, while closed eyes do the opposite.
// Both sequences last 3.2 seconds with their changes at the same moments, so the two sets
// alternate; changing a delay in only one would let them drift apart.
void DollRig::startBlink() {
    for (const RigLayer& row : rigLayers()) {
        if (row.blink == BlinkRole::None) {
            continue;
        }
        bl::FiniteTimeAction* close = row.blink == BlinkRole::OpenEye
                                          ? static_cast<bl::FiniteTimeAction*>(bl::Hide::create())
                                          : bl::Show::create();
        bl::FiniteTimeAction* open = row.blink == BlinkRole::OpenEye
                                         ? static_cast<bl::FiniteTimeAction*>(bl::Show::create())
                                         : bl::Hide::create();
        sprite(row.layer)->runAction(bl::RepeatForever::create(
            bl::Sequence::create({bl::DelayTime::create(kEyesOpenSeconds), close,
                                  bl::DelayTime::create(kEyesClosedSeconds), open})));
    }
}

void DollRig::tintAtEntry() {
    look::LookState& s = look::state();
    bool first = true;
    for (DollLayer layer : entryTintOrder()) {
        const RigLayer& row = rigLayer(layer);
        if (!wantsTint(row)) {
            continue;
        }
        // One tint object per layer: layers sharing an object would share its angle.
        HueManger* hue = HueManger::create();
        // The look state keeps the tint object of the first layer that is really tinted, not of
        // the first in the order. If no layer wants a tint, huemanger1 is left as it was.
        if (first) {
            s.huemanger1 = hue;
            first = false;
        }
        sprite(layer)->setProgramState(hue->getHueGLProgramState(hueAngle(*row.percent)));
    }
}

void DollRig::wearDress(int n) {
    using L = DollLayer;
    show(L::Top, false);
    show(L::TopFront, false);
    show(L::Bottom, false);
    // Hidden for every dress and shown again only for number 10, so the front piece cannot linger
    // under another dress.
    show(L::DressFront, false);
    show(L::Dress, true);
    if (n == 10) {
        show(L::DressFront, true);
        setPicture(L::DressFront, "dress_10_front.png");
    }
    setPicture(L::Dress, pictureName("dress_%d.png", pictureNumber(n)));
}

// The bottom comes back with the picture it last had, since hiding a layer does not change its
// picture: wearBottom(4), wearDress(2), wearTop(7) ends with bottom_4 and top_7.
void DollRig::wearTop(int n) {
    using L = DollLayer;
    show(L::Dress, false);
    show(L::DressFront, false);
    show(L::Bottom, true);
    show(L::Top, true);
    show(L::TopFront, true);
    setPicture(L::Top, pictureName("top_%d.png", pictureNumber(n)));
    setPicture(L::TopFront, pictureName("top_%d_fornt.png", pictureNumber(n)));
}

// The mirror of wearTop: both top layers return with their last pictures, and only the bottom's
// changes.
void DollRig::wearBottom(int n) {
    using L = DollLayer;
    show(L::Top, true);
    show(L::Dress, false);
    show(L::DressFront, false);
    show(L::Bottom, true);
    show(L::TopFront, true);
    setPicture(L::Bottom, pictureName("bottom_%d.png", pictureNumber(n)));
}

// Undoes both ways of hiding, because a layer without an item starts at opacity 0 and
// removeAccessory also clears its visibility. The number is not raised to 1 as it is for dresses,
// so item 0 belongs to removeAccessory.
void DollRig::wearAccessory(DollLayer layer, const char* pattern, int n) {
    sprite(layer)->setOpacity(255);
    show(layer, true);
    setPicture(layer, pictureName(pattern, n));
}

void DollRig::removeAccessory(DollLayer layer) {
    sprite(layer)->setOpacity(0);
    show(layer, false);
}

// Style 2 is the one that shows the second back layer as well. Style 0 hides both back layers and
// leaves the front picture unchanged.
void DollRig::wearHair(int n) {
    using L = DollLayer;
    bool back = hairHasBack(n);
    show(L::HairBack, back);
    if (back) {
        setPicture(L::HairBack, pictureName("dressup_hairstyle_%d_back.png", n));
    }
    show(L::HairBack2, n == 2);
    // Styles 4, 11 and 14 put the back hair at depth 1 and the others at 18. It is set on each
    // change, so a style does not inherit the depth of the one before.
    sprite(L::HairBack)->setLocalZOrder(hairBackBehindBody(n) ? 1 : 18);
    if (n >= 1) {
        setPicture(L::HairFront, pictureName("dressup_hairstyle_%d.png", n));
    }
}

void DollRig::showBackground(int n) {
    setPicture(DollLayer::Background, pictureName("background_%d.jpg", pictureNumber(n)));
}

// The pointers come in table order and stay owned elsewhere, so the caller must not release them.
std::vector<bl::Node*> DollRig::eyeLayers(BlinkRole role) const {
    std::vector<bl::Node*> layers;
    for (const RigLayer& row : rigLayers()) {
        if (row.blink == role) {
            layers.push_back(sprite(row.layer));
        }
    }
    return layers;
}

// The table's kind decides whether the name means a frame in the loaded atlas or a picture file,
// the same choice createLayerSprite made.
void DollRig::setPicture(DollLayer layer, const std::string& name) {
    if (rigLayer(layer).kind == PictureKind::Frame) {
        sprite(layer)->setSpriteFrame(name);
    } else {
        sprite(layer)->setTexture(name);
    }
}

void DollRig::show(DollLayer layer, bool visible) {
    sprite(layer)->setVisible(visible);
}

} // namespace dressup
