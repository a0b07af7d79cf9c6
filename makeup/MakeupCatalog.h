#pragma once
// The make-up studio as data: its categories (what the slider tints, how a
// choice is put on the doll, where its sparkles fly and land), the twelve
// thumbnail lists with their tags and look-state values, the tool buttons of
// the seven pages, and what the cleaner wipes off on each page.

#include "base/Math.h"
#include "makeup/FaceLayer.h"
#include "studio/Thumbnails.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace makeup {

/// Category ids, as the game numbers them (6 is never used).
enum class CategoryId : int {
    Hair = 1,
    EyeColor = 2,
    Eyebrow = 3,
    Eyelashes = 4,
    EyeShadow = 5,
    CheekColor = 7,
    Lips = 8,
    Earrings = 9,
    Necklace = 10,
};

/// How a chosen item changes the doll.
enum class ApplyRule : uint8_t {
    Hair,      // front and back hair with the back-hair rule
    Feature,   // one layer (two for the lashes) takes the item's frame
    Accessory, // shown with the item's frame, or hidden for item 0
};

struct Category {
    CategoryId id;
    const char* name;

    // The look state: the number the doll shows and the tint percent the slider shows and writes.
    int32_t* item;
    float* percent;

    // Application.
    ApplyRule apply;
    FaceLayer layer;
    const char* picture;   // pattern of the item number (the style first, when style is set)
    int32_t* style;        // the lashes' mascara
    FaceLayer closedLayer; // the closed lashes, which take their own pattern
    const char* closedPicture;
    FaceLayer base;   // the bare feature, made transparent again
    bool reveal;      // the layer is shown at full opacity
    bool showsSlider; // the slider shows again

    // The hue slider: the layers it re-colours, and a layer that must not be transparent for it to act.
    std::vector<FaceLayer> tintLayers;
    FaceLayer tintGuard;

    // Sparkles, in the face picture's own pixels: the flight's end and the arrival burst(s).
    bl::Vec2 flightTarget;
    bl::Vec2 arrival;
    bool hasSecondArrival;
    bl::Vec2 secondArrival;
};

/// How a chosen thumbnail reaches the doll.
enum class Flight : uint8_t { Particle, Item };

/// Where thumbnails are published in the look state; both studios share it.
using studio::ThumbGlobal;

struct ThumbList {
    const char* name;
    CategoryId category;
    const char* thumbPattern; // printf pattern of the thumbnail number
    int firstNumber;          // 0 when the list starts with the choice of none
    int lastNumber;
    int tagBase;      // a thumbnail's tag is tagBase + its number
    int storedOffset; // the look state receives number + storedOffset (lip gloss n is 10 + n)
    int mascara;      // 1..4 for the lash lists: the mascara whose shapes they are
    int guardPage;    // page that must be shown for a press to count, -1 for none
    float cells;      // inner container height in thumbnail cells
    float step;       // design points between thumbnails, upwards
    const char* arrayName;
    ThumbGlobal global;
    Flight flight;

    /// Number of thumbnails.
    int count() const { return lastNumber - firstNumber + 1; }
    /// True when the tag belongs to a thumbnail of this list.
    bool holds(int tag) const { return tag >= tagBase + firstNumber && tag <= tagBase + lastNumber; }
    /// The look-state value a thumbnail's tag stands for.
    int valueOf(int tag) const { return tag - tagBase + storedOffset; }
};

/// What a tool button does.
enum class ToolRole : uint8_t {
    OpenList,
    Pencil,
    Mascara,
    Cleaner,
    EyeGlowSponge,
    CheekShineSponge,
    NextScene
};

struct ToolButton {
    int page;
    const char* memberName;
    const char* picture; // a frame of the button atlas; the arrow to the dress-up studio is a file
    double x, y;         // design point
    ToolRole role;
    int number; // the list opened (index into thumbLists()), or the pencil, mascara or cleaner (1-based)
};

/// What the cleaner wipes off while a page is shown.
struct CleaningRule {
    int page;
    FaceLayer guide;     // the region the sponge must touch
    bool closesEyes;     // the eyes close while the sponge is over the guide
    FaceLayer target;    // the make-up that fades
    FaceLayer overlay;   // a shimmer that fades first, or None
    FaceLayer base;      // the bare feature that appears, or None
    CategoryId category; // the category removed when the target is gone
    int32_t* item;       // look state set to 0 on removal
    float* percent;      // set to 0 on removal
    uint8_t* flag;       // the shimmer flag cleared on removal, or null
    bool resetsLashes;   // the lash layers go back to their first pictures
    bool stopsPulses;    // the pencils and mascaras stop pulsing
};

/// Indices of the thumbnail lists in thumbLists().
enum ListIndex : size_t {
    kHairList,
    kEyeColorList,
    kFirstLashList, // the lashes of mascaras 1 to 4 follow one another
    kEyeShadowList = kFirstLashList + 4,
    kCheekList,
    kLipstickList,
    kGlossList,
    kEarringList,
    kNecklaceList,
    kListCount,
};

/// Every category, by ascending id.
std::span<const Category> categories();
/// The category with the given id.
const Category& category(CategoryId id);

/// The thumbnail lists in the order they are built: hair style, eye colour, the four lash lists,
/// eye shadow, cheek colour, lipstick, lip gloss, earrings, necklace.
std::span<const ThumbList> thumbLists();
/// The first list holding the tag, or nullptr (the lash lists share their tags).
const ThumbList* listForTag(int tag);
/// Index of the lash list of a mascara (1..4) in thumbLists().
size_t lashList(int mascara);

/// The buttons of the tool pages in creation order.
std::span<const ToolButton> toolButtons();

/// The cleaner's rule for a page, or nullptr on a page without a cleaner.
const CleaningRule* cleaningRule(int page);

/// Pages of tool buttons (page 7 stays empty and is never shown).
inline constexpr int kToolPageCount = 8;
/// Number of pencils, mascaras and cleaner buttons.
inline constexpr int kPencilCount = 5;
inline constexpr int kMascaraCount = 4;
inline constexpr int kCleanerCount = 5;

} // namespace makeup
