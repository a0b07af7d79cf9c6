/*
 * Describes every doll layer and the background as one row of data: sprite name, z, pictures,
 * scaling, blink role and tint. The rows hold pointers into the look state, not copies, so the
 * table is built once and its users still read the current item numbers and percents. The
 * background is the last row, which lets rigLayers() leave it out by taking the first
 * kRigLayerCount rows, while rigLayer() finds it like any other. entryTintOrder() is a separate
 * list and must be kept in step with the rows that have a tint.
 */
#include "dressup/RigTable.h"

#include "look/LookState.h"

#include <array>
#include <cassert>
#include <vector>

namespace dressup {

namespace {

// The helpers below take a row by value and return the changed copy, so they can be nested.
// tinted(removable(picked(layer(...)))) starts from plain defaults, then adds the item, the empty
// state and the colour.
std::vector<RigLayer> makeTable() {
    using L = DollLayer;
    using K = PictureKind;
    using T = EntryTint;
    look::LookState& s = look::state();
    // Sets every field to a neutral default: Fy scaling, no item, no tint, no blink and visible at
    // entry. A row therefore needs to state only how it differs.
    auto layer = [](L id, const char* member, int z, const char* first, K kind) {
        return RigLayer{.layer = id,
                        .memberName = member,
                        .z = z,
                        .firstPicture = first,
                        .kind = kind,
                        .scale = RigScale::Fy,
                        .pattern = nullptr,
                        .item = nullptr,
                        .style = nullptr,
                        .transparentWithoutItem = false,
                        .opacityFlag = nullptr,
                        .hiddenAtEntry = false,
                        .blink = BlinkRole::None,
                        .tint = T::None,
                        .percent = nullptr};
    };
    // Pairs a number pattern with the look-state field that fills it. With "dressup_sandal_%d.png"
    // and SandalNo 4 the picture is dressup_sandal_4.png. Rows without this keep a null pattern
    // and item, so code reading them has to check.
    auto picked = [](RigLayer r, const char* pattern, int32_t* item) {
        r.pattern = pattern;
        r.item = item;
        return r;
    };
    // The percent pointer and the tint condition are set together, so a row whose tint is not None
    // has a percent to read.
    auto tinted = [](RigLayer r, T when, float* percent) {
        r.tint = when;
        r.percent = percent;
        return r;
    };
    // For accessories that can be taken off: with no item chosen the layer is to be transparent,
    // since firstPicture alone would show an item nobody picked.
    auto removable = [](RigLayer r) {
        r.transparentWithoutItem = true;
        return r;
    };
    auto hidden = [](RigLayer r) {
        r.hiddenAtEntry = true;
        return r;
    };
    auto blinking = [](RigLayer r, BlinkRole role) {
        r.blink = role;
        return r;
    };
    // These layers have no item number or tint; a look-state flag governs their opacity. They also
    // use FxFy scaling in place of the default Fy.
    auto shimmer = [](RigLayer r, uint8_t* flag) {
        r.opacityFlag = flag;
        r.scale = RigScale::FxFy;
        return r;
    };
    // The lash patterns contain two numbers, so the row needs style as well as item. The open and
    // closed lashes use the same two fields and the same percent, which keeps them matched through
    // a blink.
    auto lashes = [&](L id, const char* member, int z, const char* first, const char* pattern) {
        RigLayer r = tinted(picked(layer(id, member, z, first, K::Frame), pattern, &s.EyelashNo), T::Always,
                            &s.LashesPercent);
        r.style = &s.WhichEyelash;
        return r;
    };

    // Built apart from the others because its scaling differs from the default and has to be
    // changed before the row goes into the list.
    RigLayer background =
        tinted(picked(layer(L::Background, "backgroundSprite", 0, "background_1.jpg", K::File),
                      "background_%d.jpg", &s.BgNo),
               T::Always, &s.BgPercent);
    background.scale = RigScale::FxFy;

    // There must be exactly kRigLayerCount rows before the background, which has to stay last.
    // After HairBack the doll rows rise in z; EyelashClose and Necklace share 16, so z alone does
    // not order those two. Rows that form one item share a percent, as Dress and DressFront do. Go
    // by a row's fields and not its name: Socks uses the goggles pictures and CrownPercent.
    return {
        // The hair rules set the back hair's picture, visibility and z (1 or 18).
        tinted(layer(L::HairBack, "hairBackSprite", 18, "dressup_hairstyle_1_back.png", K::Frame), T::Always,
               &s.Hairpercent),
        layer(L::Body, "bodySprite", 2, "default_dressup_char.png", K::File),
        tinted(picked(layer(L::Sandal, "sandalSprite", 3, "dressup_sandal_1.png", K::Frame),
                      "dressup_sandal_%d.png", &s.SandalNo),
               T::WhenPercent, &s.SandalPercent),
        tinted(removable(picked(layer(L::Bracelet, "braceletSprite", 4, "dressup_bracelet_9.png", K::Frame),
                                "dressup_bracelet_%d.png", &s.BraceletNo)),
               T::WhenPercent, &s.BraceletPercent),
        // The outfit rules choose between the dress and the top-and-bottom pair.
        tinted(layer(L::Dress, "dressSprite", 5, "dress_1.png", K::File), T::Always, &s.DressPercent),
        tinted(hidden(layer(L::DressFront, "dressFrontSprite", 6, "dress_10_front.png", K::File)), T::Always,
               &s.DressPercent),
        tinted(hidden(layer(L::Bottom, "bottomSprite", 7, "bottom_1.png", K::Frame)), T::Always,
               &s.BottomPercent),
        tinted(hidden(layer(L::Top, "topSprite", 8, "top_1.png", K::Frame)), T::Always, &s.TopPercent),
        tinted(hidden(layer(L::TopFront, "topFrontSprite", 9, "top_1_fornt.png", K::File)), T::Always,
               &s.TopPercent),
        tinted(
            removable(picked(layer(L::EyeShadow, "eyeShadowSprite", 10, "dressup_eyeshadow_1.png", K::Frame),
                             "dressup_eyeshadow_%d.png", &s.EyeShadowNo)),
            T::WhenItem, &s.EyeshadowPercent),
        shimmer(layer(L::EyeGlow, "eyeGlowSprite", 11, "dressup_eyeshadow_glow.png", K::Frame), &s.IsEyeGlow),
        tinted(picked(layer(L::Eyebrow, "eyebrowSprite", 12, "dressup_eyebrow (1).png", K::Frame),
                      "dressup_eyebrow (%d).png", &s.WhicheyeBrow),
               T::WhenPercent, &s.EyebrowPercent),
        blinking(layer(L::Eyes, "eyesSprite", 13, "default_dressup_eyes.png", K::File), BlinkRole::OpenEye),
        blinking(
            tinted(picked(layer(L::EyeColor, "eyeColorSprite", 14, "dressup_eye_color (1).png", K::Frame),
                          "dressup_eye_color (%d).png", &s.LensNo),
                   T::WhenPercent, &s.LensPercent),
            BlinkRole::OpenEye),
        blinking(lashes(L::EyelashOpen, "eyelashOpenSprite", 15, "dressup_ela_1_1_open.png",
                        "dressup_ela_%d_%d_open.png"),
                 BlinkRole::OpenEye),
        blinking(hidden(lashes(L::EyelashClose, "eyelashCloseSprite", 16, "dressup_ela_1_1_close.png",
                               "dressup_ela_%d_%d_close.png")),
                 BlinkRole::ClosedEye),
        tinted(removable(picked(layer(L::Necklace, "necklaceSprite", 16, "dressup_necklace_1.png", K::Frame),
                                "dressup_necklace_%d.png", &s.NeckLaceNo)),
               T::WhenPercent, &s.NecklacePercent),
        tinted(layer(L::HairBack2, "hairBack2Sprite", 17, "dressup_hairstyle_2_back1.png", K::Frame),
               T::Always, &s.Hairpercent),
        tinted(picked(layer(L::Lips, "lipsSprite", 19, "dressup_lipstick_1.png", K::Frame),
                      "dressup_lipstick_%d.png", &s.LipsNo),
               T::WhenPercent, &s.LipsPercent),
        tinted(
            removable(picked(layer(L::CheekGlow, "cheekGlowSprite", 20, "dressup_cheekglow_1.png", K::Frame),
                             "dressup_cheekglow_%d.png", &s.GlowNo)),
            T::WhenPercent, &s.GlowPercent),
        shimmer(layer(L::CheekShine, "cheekShineSprite", 21, "dressup_cheekglow_glow.png", K::Frame),
                &s.IsCheekGlowApply),
        tinted(removable(picked(layer(L::HandOn, "handOnSprite", 23, "dressup_hand_on_2.png", K::Frame),
                                "dressup_hand_on_%d.png", &s.HandsonNo)),
               T::WhenPercent, &s.HandonPercent),
        tinted(removable(picked(layer(L::Socks, "socksSprite", 24, "dressup_goggles_1.png", K::Frame),
                                "dressup_goggles_%d.png", &s.SocksNo)),
               T::WhenPercent, &s.CrownPercent),
        tinted(picked(layer(L::HairFront, "hairFrontSprite", 25, "dressup_hairstyle_1.png", K::Frame),
                      "dressup_hairstyle_%d.png", &s.HairNo),
               T::Always, &s.Hairpercent),
        tinted(removable(picked(layer(L::Earring, "earringSprite", 26, "dressup_earring_1.png", K::Frame),
                                "dressup_earring_%d.png", &s.EarringNo)),
               T::WhenPercent, &s.EarringPercent),
        background,
    };
}

const std::vector<RigLayer>& table() {
    // Built on the first call and kept until the program ends, so the spans and references handed
    // out below stay valid.
    static const std::vector<RigLayer> rows = makeTable();
    return rows;
}

} // namespace

std::span<const RigLayer> rigLayers() {
    // Drops the background by position, not by its id, so a row added after it would be left out
    // too.
    return std::span(table()).first(kRigLayerCount);
}

const RigLayer& rigLayer(DollLayer layer) {
    // Searches the full table, so the background is found here although rigLayers() omits it.
    for (const RigLayer& row : table()) {
        if (row.layer == layer) {
            return row;
        }
    }
    // In a build without asserts a missing layer yields the first row, HairBack, so the caller
    // still gets a valid reference.
    assert(false && "every layer is in the table");
    return table().front();
}

std::span<const DollLayer> entryTintOrder() {
    using L = DollLayer;
    // Lists the 22 rows that have a tint; Body, Eyes, EyeGlow and CheekShine have none and are
    // absent. A new tinted row needs an entry here as well. The array is static because the
    // returned span only points at it.
    static constexpr std::array order = {
        L::HairFront,  L::HairBack,  L::HairBack2, L::Dress,    L::DressFront,  L::TopFront,
        L::Top,        L::Bottom,    L::EyeColor,  L::Eyebrow,  L::EyelashOpen, L::EyelashClose,
        L::Background, L::Lips,      L::Bracelet,  L::HandOn,   L::Sandal,      L::Socks,
        L::Necklace,   L::EyeShadow, L::Earring,   L::CheekGlow};
    return order;
}

} // namespace dressup
