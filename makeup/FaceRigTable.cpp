/*
 * Builds one row per doll layer on first use and hands out views of that fixed list. Small lambdas
 * each take a row by value, set a few fields and return it, so nested calls add up to a layer's
 * full behaviour at entry. Where a row depends on the look state it holds pointers into it, so a
 * reader sees the values of the moment and not those of the time the table was built. Lookup goes
 * by position, which ties the order of the rows to the indices of FaceLayer.
 */
#include "makeup/FaceRigTable.h"

#include "look/LookState.h"

#include <array>
#include <cassert>
#include <vector>

namespace makeup {

namespace {

// Read an entry from the inside out: layer gives a plain row and the wrappers around it switch on
// single traits. A new row must stand at the place its FaceLayer index demands, and that place is
// also its turn in the drawing order.
std::vector<FaceRow> makeTable() {
    using L = FaceLayer;
    using K = PictureKind;
    using T = EntryTint;
    // The rows keep addresses of this object's fields, so it has to stay where it is for as long
    // as the table lives, which is until the program ends.
    look::LookState& s = look::state();
    // The neutral starting row: z 0, scaled by fy, with no transparency rule, no part in the blink
    // and no tint. A trait that no wrapper sets keeps these values.
    auto layer = [](L id, const char* member, const char* first, K kind) {
        return FaceRow{.layer = id,
                       .memberName = member,
                       .z = 0,
                       .firstPicture = first,
                       .kind = kind,
                       .scale = FaceScale::Fy,
                       .offset = {},
                       .pattern = nullptr,
                       .item = nullptr,
                       .style = nullptr,
                       .transparentWithoutItem = false,
                       .transparentAtEntry = false,
                       .opacityFlag = nullptr,
                       .hiddenAtEntry = false,
                       .blink = BlinkRole::None,
                       .tint = T::None,
                       .percent = nullptr};
    };
    // Ties the picture to a choice. With the pattern makeup_lipstick_%d.png and LipsNo at 4 the
    // entry picture is makeup_lipstick_4.png; below 1 the first picture stays.
    auto picked = [](FaceRow r, const char* pattern, int32_t* item) {
        r.pattern = pattern;
        r.item = item;
        return r;
    };
    auto tinted = [](FaceRow r, T when, float* percent) {
        r.tint = when;
        r.percent = percent;
        return r;
    };
    // Unlike bare, this depends on the item number: with EarringNo at 0 the earring starts
    // transparent, with 2 it does not.
    auto removable = [](FaceRow r) {
        r.transparentWithoutItem = true;
        return r;
    };
    auto bare = [](FaceRow r) {
        r.transparentAtEntry = true;
        return r;
    };
    auto blinking = [](FaceRow r, BlinkRole role) {
        r.blink = role;
        return r;
    };
    auto shimmer = [](FaceRow r, uint8_t* flag) {
        r.opacityFlag = flag;
        return r;
    };
    // Guides sit below the background: never seen, only their boxes count.
    auto guide = [&](L id, const char* member, const char* picture, int z, bl::Vec2 offset) {
        FaceRow r = layer(id, member, picture, K::File);
        r.z = z;
        r.offset = offset;
        return r;
    };
    // Both lash rows share item, style and percent, so open and closed lashes match in shape and
    // colour at entry. With WhichEyelash 2 and EyelashNo 3 the names are makeup_ela_2_3_open.png
    // and makeup_ela_2_3_close.png.
    auto lashes = [&](L id, const char* member, const char* first, const char* pattern) {
        FaceRow r = tinted(picked(layer(id, member, first, K::Frame), pattern, &s.EyelashNo), T::Always,
                           &s.LashesPercent);
        r.style = &s.WhichEyelash;
        return r;
    };

    FaceRow background = layer(L::Background, "backgroundSprite", "background_1.jpg", K::File);
    background.z = -2;
    background.scale = FaceScale::FxFy;

    return {
        background,
        layer(L::Face, "faceSprite", "default_makeup_char.png", K::File),
        // The hair rule sets the back hair's picture and visibility.
        tinted(layer(L::HairBack, "hairBackSprite", "makeup_hairstyle_1_back.png", K::File), T::Always,
               &s.Hairpercent),
        layer(L::Cloth, "clothSprite", "default_makeup_cloth.png", K::File),
        tinted(removable(picked(layer(L::EyeShadow, "eyeShadowSprite", "makeup_eyeshadow_1.png", K::Frame),
                                "makeup_eyeshadow_%d.png", &s.EyeShadowNo)),
               T::WhenPercent, &s.EyeshadowPercent),
        shimmer(layer(L::EyeGlow, "eyeGlowSprite", "makeup_eyeshadow_glow.png", K::Frame), &s.IsEyeGlow),
        bare(layer(L::EyebrowBase, "eyebrowBaseSprite", "makeup_eyebrow_1.png", K::Frame)),
        tinted(picked(layer(L::Eyebrow, "eyebrowSprite", "makeup_eyebrow_1.png", K::Frame),
                      "makeup_eyebrow_%d.png", &s.WhicheyeBrow),
               T::WhenPercent, &s.EyebrowPercent),
        blinking(layer(L::Eyes, "eyesSprite", "default_makeup_eyes.png", K::File), BlinkRole::OpenEye),
        blinking(tinted(picked(layer(L::EyeColor, "eyeColorSprite", "makeup_eyecolor_1.png", K::Frame),
                               "makeup_eyecolor_%d.png", &s.LensNo),
                        T::WhenPercent, &s.LensPercent),
                 BlinkRole::OpenEye),
        blinking(bare(layer(L::EyelashBase, "eyelashBaseSprite", "makeup_ela_1_1_open.png", K::Frame)),
                 BlinkRole::OpenEye),
        blinking(lashes(L::EyelashOpen, "eyelashOpenSprite", "makeup_ela_1_1_open.png",
                        "makeup_ela_%d_%d_open.png"),
                 BlinkRole::OpenEye),
        blinking(
            [&] {
                FaceRow r = lashes(L::EyelashClose, "eyelashCloseSprite", "makeup_ela_1_1_close.png",
                                   "makeup_ela_%d_%d_close.png");
                r.hiddenAtEntry = true;
                return r;
            }(),
            BlinkRole::ClosedEye),
        bare(layer(L::LipsBase, "lipsBaseSprite", "makeup_lipstick_1.png", K::Frame)),
        tinted(picked(layer(L::Lips, "lipsSprite", "makeup_lipstick_1.png", K::Frame),
                      "makeup_lipstick_%d.png", &s.LipsNo),
               T::WhenPercent, &s.LipsPercent),
        tinted(removable(picked(layer(L::CheekGlow, "cheekGlowSprite", "makeup_cheekglow_1.png", K::Frame),
                                "makeup_cheekglow_%d.png", &s.GlowNo)),
               T::WhenPercent, &s.GlowPercent),
        shimmer(layer(L::CheekShine, "cheekShineSprite", "makeup_cheekglow_glow.png", K::Frame),
                &s.IsCheekGlowApply),
        tinted(removable(picked(layer(L::Necklace, "necklaceSprite", "makeup_necklace_1.png", K::Frame),
                                "makeup_necklace_%d.png", &s.NeckLaceNo)),
               T::WhenPercent, &s.NecklacePercent),
        guide(L::EyeGuide, "eyeGuideSprite", "dummyGlow.png", -1000, {30, 120}),
        guide(L::CheekGuide, "cheekGuideSprite", "dummyCheekGlow.png", -100, {0, 0}),
        guide(L::LipsGuide, "lipsGuideSprite", "dummyLips.png", -100, {0, -40}),
        tinted(picked(layer(L::HairFront, "hairFrontSprite", "makeup_hairstyle_1.png", K::File),
                      "makeup_hairstyle_%d.png", &s.HairNo),
               T::WhenPercent, &s.Hairpercent),
        tinted(removable(picked(layer(L::Earring, "earringSprite", "makeup_earring_1.png", K::Frame),
                                "makeup_earring_%d.png", &s.EarringNo)),
               T::WhenPercent, &s.EarringPercent),
    };
}

const std::vector<FaceRow>& table() {
    // A local static is built once, on the first call. Spans and references handed out stay valid
    // because the vector is never changed afterwards.
    static const std::vector<FaceRow> rows = makeTable();
    return rows;
}

} // namespace

std::span<const FaceRow> faceRows() {
    return table();
}

const FaceRow& faceRow(FaceLayer layer) {
    // A row out of place stops a build with assertions here; with NDEBUG defined the row of
    // another layer would come back unnoticed.
    assert(index(layer) < table().size() && table()[index(layer)].layer == layer);
    return table()[index(layer)];
}

std::span<const FaceLayer> entryTintOrder() {
    using L = FaceLayer;
    // Static storage is needed because the returned span only points at the array. The eleven
    // entries are exactly the rows whose tint is not None, so a row that gains a tint has to be
    // added here as well.
    static constexpr std::array order = {L::HairBack,  L::EyelashOpen, L::EyelashClose, L::EyeColor,
                                         L::Eyebrow,   L::HairFront,   L::Lips,         L::Necklace,
                                         L::EyeShadow, L::Earring,     L::CheekGlow};
    return order;
}

} // namespace makeup
