/*
 * Supplies the make-up studio's fixed data as four tables: face categories, thumbnail lists, tool
 * buttons and cleaning rules. Each table is built the first time it is asked for, kept in a
 * function-local static and not changed afterwards, so the spans, references and pointers handed
 * out stay valid while the program runs. Category and cleaning rows hold pointers into the shared
 * look state instead of copies, so a write through a row changes the look itself. The tables refer
 * to one another: a button names a list, a list names its category, and a cleaning rule names the
 * category it clears.
 */
#include "makeup/MakeupCatalog.h"

#include "look/LookState.h"

#include <cassert>

namespace makeup {

namespace {

// Eye colour, eyelashes and eye shadow use this one point as both flight target and arrival, so
// moving it shifts all three. The eyebrow row has its own point at y 658.
constexpr bl::Vec2 kEyes{424, 630};
constexpr bl::Vec2 kLips{395, 515};

// Builds the common kind of row: one layer, one picture pattern, tinting of that layer alone, no
// style, no closed-eye picture and no tint guard. Rows that need more take this result and
// overwrite single fields, so a changed default here reaches every category that does not override
// it. The item and percent pointers are stored as given and must outlive the table.
Category feature(CategoryId id, const char* name, int32_t* item, float* percent, FaceLayer layer,
                 const char* picture, bool reveal, bool showsSlider, FaceLayer base, bl::Vec2 target,
                 bl::Vec2 arrival) {
    // C++ requires designated initialisers to follow the order in which the struct declares its
    // members, so reordering Category means reordering this list too.
    return {.id = id,
            .name = name,
            .item = item,
            .percent = percent,
            .apply = ApplyRule::Feature,
            .layer = layer,
            .picture = picture,
            .style = nullptr,
            .closedLayer = FaceLayer::None,
            .closedPicture = nullptr,
            .base = base,
            .reveal = reveal,
            .showsSlider = showsSlider,
            .tintLayers = {layer},
            .tintGuard = FaceLayer::None,
            .flightTarget = target,
            .arrival = arrival,
            .hasSecondArrival = false,
            .secondArrival = {}};
}

std::vector<Category> makeCategories() {
    using L = FaceLayer;
    // Has to be a reference: the rows keep the addresses of its fields, and a local copy would
    // leave them dangling once this function returns.
    look::LookState& s = look::state();

    Category hair = feature(CategoryId::Hair, "hair style", &s.HairNo, &s.Hairpercent, L::HairFront,
                            "makeup_hairstyle_%d.png", false, false, L::None, {402, 697}, {402, 697});
    // Hair has its own apply rule and is drawn on a front and a back layer. Both are tinted,
    // otherwise a new hue would colour only the front half.
    hair.apply = ApplyRule::Hair;
    hair.tintLayers = {L::HairFront, L::HairBack};

    // The lash pictures take two numbers where the other categories take one, which is why this
    // row also needs a style pointer next to the item pointer.
    Category lashes =
        feature(CategoryId::Eyelashes, "eyelashes", &s.EyelashNo, &s.LashesPercent, L::EyelashOpen,
                "makeup_ela_%d_%d_open.png", true, true, L::EyelashBase, kEyes, kEyes);
    lashes.style = &s.WhichEyelash;
    lashes.closedLayer = L::EyelashClose;
    lashes.closedPicture = "makeup_ela_%d_%d_close.png";
    // The open and the closed lashes are separate layers, so both are tinted to keep the same
    // colour through a blink.
    lashes.tintLayers = {L::EyelashOpen, L::EyelashClose};

    // A shadow or a cheek colour that is not on the doll keeps the colour it had.
    Category shadow = feature(CategoryId::EyeShadow, "eye shadow", &s.EyeShadowNo, &s.EyeshadowPercent,
                              L::EyeShadow, "makeup_eyeshadow_%d.png", true, false, L::None, kEyes, kEyes);
    shadow.tintGuard = L::EyeShadow;
    // The flight target and the arrival differ here: x is 311 for the first and 395 for the
    // second, at the same height.
    Category cheeks = feature(CategoryId::CheekColor, "cheek colour", &s.GlowNo, &s.GlowPercent, L::CheekGlow,
                              "makeup_cheekglow_%d.png", true, false, L::None, {311, 515}, {395, 515});
    cheeks.tintGuard = L::CheekGlow;

    // Starts from a feature row and switches the apply rule to Accessory. The flight target stays
    // empty, so only the arrival point is meaningful in these rows. The layer also serves as its
    // own tint guard.
    auto accessory = [&](CategoryId id, const char* name, int32_t* item, float* percent, FaceLayer layer,
                         const char* picture, bl::Vec2 arrival) {
        Category c = feature(id, name, item, percent, layer, picture, true, true, L::None, {}, arrival);
        c.apply = ApplyRule::Accessory;
        c.tintGuard = layer;
        return c;
    };
    Category earrings = accessory(CategoryId::Earrings, "earrings", &s.EarringNo, &s.EarringPercent,
                                  L::Earring, "makeup_earring_%d.png", {291, 571});
    // Earrings are the one category with two arrival points, one for each side of the face: x 291
    // and x 537 at the same height.
    earrings.hasSecondArrival = true;
    earrings.secondArrival = {537, 571};

    return {
        hair,
        feature(CategoryId::EyeColor, "eye colour", &s.LensNo, &s.LensPercent, L::EyeColor,
                "makeup_eyecolor_%d.png", false, false, L::None, kEyes, kEyes),
        feature(CategoryId::Eyebrow, "eyebrow", &s.WhicheyeBrow, &s.EyebrowPercent, L::Eyebrow,
                "makeup_eyebrow_%d.png", true, true, L::EyebrowBase, {428, 658}, {428, 658}),
        lashes,
        shadow,
        cheeks,
        // Lip glosses are the lips layer's frames 11 to 20.
        feature(CategoryId::Lips, "lips", &s.LipsNo, &s.LipsPercent, L::Lips, "makeup_lipstick_%d.png", true,
                true, L::LipsBase, kLips, kLips),
        earrings,
        accessory(CategoryId::Necklace, "necklace", &s.NeckLaceNo, &s.NecklacePercent, L::Necklace,
                  "makeup_necklace_%d.png", {343, 256}),
    };
}

const std::vector<Category>& categoryTable() {
    static const std::vector<Category> rows = makeCategories();
    return rows;
}

// Builds a list with the usual settings: numbers stored unshifted, no mascara, no guard page, a
// step of 105 and a particle flight. The range from first to last includes both ends, so 1 to 5
// means five thumbnails.
ThumbList list(const char* name, CategoryId id, const char* pattern, int first, int last, int tagBase,
               float cells, const char* arrayName) {
    return {.name = name,
            .category = id,
            .thumbPattern = pattern,
            .firstNumber = first,
            .lastNumber = last,
            .tagBase = tagBase,
            .storedOffset = 0,
            .mascara = 0,
            .guardPage = -1,
            .cells = cells,
            .step = 105,
            .arrayName = arrayName,
            .global = ThumbGlobal::None,
            .flight = Flight::Particle};
}

std::vector<ThumbList> makeLists() {
    using C = CategoryId;
    ThumbList hair = list("hair style", C::Hair, "thumb_hairstyle_ (%d).png", 1, 15, 500, 18, "ThumbHair");
    hair.step = 155;
    hair.global = ThumbGlobal::Hair;

    // The lash pictures of mascaras 2 and 3 are the thumbnail files numbered 3 and 2.
    auto lashes = [](int mascara, const char* pattern, int last, float cells, const char* arrayName) {
        // All four lash lists share tag base 400, so a tag alone does not tell which mascara a
        // lash thumbnail belongs to.
        ThumbList l = list("eyelashes", C::Eyelashes, pattern, 1, last, 400, cells, arrayName);
        l.mascara = mascara;
        // Page 2 is the one that carries the mascara buttons. Lists other than the lashes keep the
        // -1 set by list().
        l.guardPage = 2;
        return l;
    };

    ThumbList gloss =
        list("lip gloss", C::Lips, "thumb_lipgloss (%d).png", 1, 10, 800, 8.3f, "lipGlossThumbs");
    // Gloss and lipstick both store into the lips item, so the offset keeps their numbers apart:
    // gloss thumbnail 3 stands for lips frame 13, while lipstick 3 stays 3.
    gloss.storedOffset = 10;

    auto jewellery = [](const char* name, C id, const char* pattern, int tagBase, const char* arrayName,
                        ThumbGlobal global) {
        // Jewellery numbering starts at 0, not 1, so 0 to 15 gives sixteen thumbnails.
        ThumbList l = list(name, id, pattern, 0, 15, tagBase, 13, arrayName);
        l.global = global;
        l.flight = Flight::Item;
        return l;
    };

    // Lists are addressed by their position here, so inserting or moving a row shifts the indexes
    // that the list constants stand for. The four lash lists must stay together and in mascara
    // order, because lashList() computes their position.
    return {
        hair,
        list("eye colour", C::EyeColor, "thumb_eyecolor (%d).png", 1, 5, 200, 4.3f, "eyeColorThumbs"),
        lashes(1, "thumb_ela_1_ (%d).png", 5, 4.3f, "lashThumbs[0]"),
        lashes(2, "thumb_ela_3_ (%d).png", 5, 4.3f, "lashThumbs[1]"),
        lashes(3, "thumb_ela_2_ (%d).png", 5, 4.3f, "lashThumbs[2]"),
        lashes(4, "thumb_ela_4_ (%d).png", 10, 8.6f, "lashThumbs[3]"),
        list("eye shadow", C::EyeShadow, "thumb_eyeshadow (%d).png", 1, 10, 100, 8.3f, "eyeShadowThumbs"),
        list("cheek colour", C::CheekColor, "thumb_cheekglow (%d).png", 1, 10, 600, 8.3f, "cheekGlowThumbs"),
        list("lipstick", C::Lips, "thumb_lipstick (%d).png", 1, 10, 700, 8.3f, "lipstickThumbs"),
        gloss,
        jewellery("earrings", C::Earrings, "thumb_earring_ (%d).png", 900, "EarringThumb",
                  ThumbGlobal::Earring),
        jewellery("necklace", C::Necklace, "thumb_necklace (%d).png", 1000, "NecklaceThumb",
                  ThumbGlobal::Necklace),
    };
}

const std::vector<ThumbList>& listTable() {
    static const std::vector<ThumbList> rows = makeLists();
    return rows;
}

// Lists the buttons page by page, from 0 to 6. The last value of a row depends on its role: a list
// index for OpenList, a page for Cleaner, a number counted from 1 for Pencil and Mascara, and 0
// where nothing is needed.
std::vector<ToolButton> makeButtons() {
    using R = ToolRole;
    constexpr double kRowY = 170.032;
    static const char* const kCleaners[kCleanerCount] = {"cleanerButtons[0]", "cleanerButtons[1]",
                                                         "cleanerButtons[2]", "cleanerButtons[3]",
                                                         "cleanerButtons[4]"};
    static const char* const kPencils[kPencilCount] = {
        "pencilButtons[0]", "pencilButtons[1]", "pencilButtons[2]", "pencilButtons[3]", "pencilButtons[4]"};
    static const char* const kPencilPictures[kPencilCount] = {
        "btn_makeup_eyebrow_pencil_1.png", "btn_makeup_eyebrow_pencil_2.png",
        "btn_makeup_eyebrow_pencil_3.png", "btn_makeup_eyebrow_pencil_4.png",
        "btn_makeup_eyebrow_pencil_5.png"};
    constexpr double kPencilX[kPencilCount] = {325.852, 399.191, 473.087, 543.927, 621.99};
    static const char* const kMascaras[kMascaraCount] = {"mascaraButtons[0]", "mascaraButtons[1]",
                                                         "mascaraButtons[2]", "mascaraButtons[3]"};
    // Mascara 1 wears the fourth picture, and so on backwards.
    static const char* const kMascaraPictures[kMascaraCount] = {
        "btn_makeup_maskara_4.png", "btn_makeup_maskara_3.png", "btn_makeup_maskara_2.png",
        "btn_makeup_maskara_1.png"};
    constexpr double kMascaraX[kMascaraCount] = {323.799, 401.681, 479.564, 557.448};

    std::vector<ToolButton> buttons = {
        {0, "hairStyleButton", "btn_makeup_hairstyle.png", 192.5, kRowY, R::OpenList, kHairList},
        {0, "eyeColorButton", "btn_makeup_eye_color.png", 526.194, kRowY, R::OpenList, kEyeColorList},
    };
    // Every page from 1 to 5 starts with a cleaner at the same place.
    auto cleaner = [&](int page) {
        // The page doubles as the cleaner's number, so it must lie between 1 and 5: page 3 takes
        // the name at index 2 and stores 3.
        buttons.push_back(
            {page, kCleaners[page - 1], "btn_makeup_cleaner.png", 190.582, kRowY, R::Cleaner, page});
    };
    cleaner(1);
    for (int n = 1; n <= kPencilCount; ++n) {
        // Numbers count from 1 but the arrays from 0: pencil 3 reads index 2, which puts it at x
        // 473.087, and carries 3 as its value.
        buttons.push_back(
            {1, kPencils[n - 1], kPencilPictures[n - 1], kPencilX[n - 1], 150.032, R::Pencil, n});
    }
    cleaner(2);
    for (int n = 1; n <= kMascaraCount; ++n) {
        // Mascara 1 stands leftmost at x 323.799 with picture 4, yet its value is 1; the reversed
        // pictures do not affect the number that selects the lash list.
        buttons.push_back(
            {2, kMascaras[n - 1], kMascaraPictures[n - 1], kMascaraX[n - 1], 190.032, R::Mascara, n});
    }
    cleaner(3);
    buttons.insert(
        buttons.end(),
        {
            {3, "eyeShadowButton", "btn_makeup_eyeshadow.png", 392.2, kRowY, R::OpenList, kEyeShadowList},
            {3, "eyeGlowButton", "btn_makeup_cheekglow_glow.png", 573.828, kRowY, R::EyeGlowSponge, 0},
        });
    cleaner(4);
    buttons.insert(
        buttons.end(),
        {
            {4, "cheekGlowButton", "btn_makeup_cheekglow.png", 388.281, kRowY, R::OpenList, kCheekList},
            {4, "cheekShineButton", "btn_makeup_cheekglow_glow.png", 573.464, kRowY, R::CheekShineSponge, 0},
        });
    cleaner(5);
    buttons.insert(
        buttons.end(),
        {
            {5, "lipstickButton", "btn_makeup_lipstick.png", 383.63, kRowY, R::OpenList, kLipstickList},
            {5, "lipGlossButton", "btn_makeup_lipgloss.png", 544.143, 190.032, R::OpenList, kGlossList},
            {6, "earringsButton", "btn_makeup_earrings.png", 245.294, kRowY, R::OpenList, kEarringList},
            {6, "necklaceButton", "btn_makeup_necklace.png", 510.807, kRowY, R::OpenList, kNecklaceList},
            {6, "nextSceneArrow", "btn_game_next_normal.png", 723, 159, R::NextScene, 0},
        });
    return buttons;
}

const std::vector<ToolButton>& buttonTable() {
    static const std::vector<ToolButton> rows = makeButtons();
    return rows;
}

// Describes what the cleaner of each page removes. Item and percent point at the same look fields
// as the matching category row, and the base layers match too, so a change to either table has to
// be carried over to the other.
std::vector<CleaningRule> makeCleaningRules() {
    using L = FaceLayer;
    using C = CategoryId;
    look::LookState& s = look::state();
    // Fills in what differs on every page and leaves the flag and the two switches off; the rows
    // that need those set them afterwards.
    auto rule = [](int page, L guide, bool eyes, L target, L overlay, L base, C id, int32_t* item,
                   float* percent) {
        return CleaningRule{.page = page,
                            .guide = guide,
                            .closesEyes = eyes,
                            .target = target,
                            .overlay = overlay,
                            .base = base,
                            .category = id,
                            .item = item,
                            .percent = percent,
                            .flag = nullptr,
                            .resetsLashes = false,
                            .stopsPulses = false};
    };
    CleaningRule brows = rule(1, L::EyeGuide, true, L::Eyebrow, L::None, L::EyebrowBase, C::Eyebrow,
                              &s.WhicheyeBrow, &s.EyebrowPercent);
    brows.stopsPulses = true;
    // The mascara style stays; only the shape is cleared.
    CleaningRule lashes = rule(2, L::EyeGuide, true, L::EyelashOpen, L::None, L::EyelashBase, C::Eyelashes,
                               &s.EyelashNo, &s.LashesPercent);
    lashes.resetsLashes = true;
    lashes.stopsPulses = true;
    // The glow laid on by the eye sponge is an overlay with its own look flag, so this rule names
    // both besides the shadow. The cheek rule does the same for the shine.
    CleaningRule shadow = rule(3, L::EyeGuide, true, L::EyeShadow, L::EyeGlow, L::None, C::EyeShadow,
                               &s.EyeShadowNo, &s.EyeshadowPercent);
    shadow.flag = &s.IsEyeGlow;
    CleaningRule cheeks = rule(4, L::CheekGuide, false, L::CheekGlow, L::CheekShine, L::None, C::CheekColor,
                               &s.GlowNo, &s.GlowPercent);
    cheeks.flag = &s.IsCheekGlowApply;
    return {brows, lashes, shadow, cheeks,
            rule(5, L::LipsGuide, false, L::Lips, L::None, L::LipsBase, C::Lips, &s.LipsNo, &s.LipsPercent)};
}

const std::vector<CleaningRule>& cleaningTable() {
    static const std::vector<CleaningRule> rows = makeCleaningRules();
    return rows;
}

} // namespace

std::span<const Category> categories() {
    return categoryTable();
}

// Searches by id, so the order of the category rows does not matter here.
const Category& category(CategoryId id) {
    for (const Category& c : categoryTable()) {
        if (c.id == id) {
            return c;
        }
    }
    // With assertions compiled out, an id missing from the table yields the first row, hair, so a
    // new CategoryId needs a row of its own.
    assert(false && "every category id is in the table");
    return categoryTable().front();
}

std::span<const ThumbList> thumbLists() {
    return listTable();
}

// Returns the first list in table order that holds the tag, or null when none does. Where lists
// share tags, as the lashes can, the earlier one wins.
const ThumbList* listForTag(int tag) {
    for (const ThumbList& l : listTable()) {
        if (l.holds(tag)) {
            return &l;
        }
    }
    return nullptr;
}

// Mascaras count from 1 to 4 and the result is not range-checked: mascara 3 gives kFirstLashList +
// 2, the third lash list.
size_t lashList(int mascara) {
    return static_cast<size_t>(kFirstLashList + mascara - 1);
}

std::span<const ToolButton> toolButtons() {
    return buttonTable();
}

// Null for pages 0 and 6, which have no cleaner, so callers must test the result before using it.
const CleaningRule* cleaningRule(int page) {
    for (const CleaningRule& r : cleaningTable()) {
        if (r.page == page) {
            return &r;
        }
    }
    return nullptr;
}

} // namespace makeup
