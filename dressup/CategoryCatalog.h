#pragma once
// The eleven dress-up categories as one table of data: their buttons and
// pages, thumbnails and tags, panel heights, look-state values, doll layers and
// pictures, flights and arrival sparkles. The panels, the item choice, the hue
// slider, the flights and the application all read it.

#include "base/Math.h"
#include "dressup/DollLayer.h"
#include "studio/Thumbnails.h"

#include <cstdint>
#include <span>
#include <vector>

namespace dressup {

/// Category ids, as the game numbers them.
enum class CategoryId : int {
    Dress = 1,
    Sandals = 2,
    Bracelet = 3,
    Top = 4,
    Hair = 5,
    Socks = 6,
    Earrings = 7,
    Gloves = 8,
    Necklace = 9,
    Background = 10,
    Bottom = 11,
};

/// How a chosen item changes the doll.
enum class ApplyRule : uint8_t {
    Dress,      // the dress, excluding the top-and-bottom pair
    Top,        // the top, with the bottom beside it
    Bottom,     // the bottom, with the top beside it
    Accessory,  // one layer, shown with the item's frame or removed by item 0
    Hair,       // front and back layers with the hair rules
    Background, // the studio background picture
};

/// Where thumbnails are published in the look state; both studios share it.
using studio::ThumbGlobal;

/// A particle burst at a design point.
struct Burst {
    const char* file;
    bl::Vec2 point;
};

struct Category {
    CategoryId id;
    const char* name;

    // The category button on the bottom panel: a sprite on one of the two pages at design y 158.
    const char* buttonPicture;
    int page;
    float buttonX;

    // The thumbnails in the side panel's scroll view.
    const char* thumbPattern; // printf pattern of the item number
    int firstItem;            // 0 when the category has the empty item that removes it
    int lastItem;
    int tagBase;     // a thumbnail's tag is tagBase + item number
    int acceptFirst; // window of tags a tap accepts for this category
    int acceptLast;
    int guardPage;     // page that must stand on screen for a tap to count, 0 for none
    int firstYDivisor; // first thumbnail at scroll content height ÷ this
    float step;        // design points between thumbnails, upwards
    float panelHeight; // inner container height in panel units
    const char* thumbArrayName;
    ThumbGlobal thumbGlobal;

    // The look state: the item number and the tint percent.
    int32_t* item;
    float* percent;

    // The doll.
    ApplyRule apply;
    DollLayer layer;                   // the layer that shows the item
    const char* picture;               // its picture pattern for the item number
    std::vector<DollLayer> tintLayers; // what the hue slider re-colours, in order
    bool tintOnlyWhenShown;            // the slider skips the layer while it is transparent

    // The flight from the finger to the doll and the sparkle on arrival.
    bl::Vec2 flightTarget; // design point; copies fly to the window centre
    Burst arrival;
    bl::Vec2 secondArrival{}; // a second burst of the same file, when hasSecondArrival
    bool hasSecondArrival = false;
    uint32_t alternateArrivalMask = 0; // item numbers (bits 0..14) that sparkle at alternateArrival
    bl::Vec2 alternateArrival{};

    /// True when item 0 exists and removes the accessory; such items fly as a tinted copy.
    bool removable() const { return firstItem == 0; }
    /// Number of thumbnails.
    int thumbCount() const { return lastItem - firstItem + 1; }
    /// True when the tag lies in this category's accepted window.
    bool accepts(int tag) const { return tag >= acceptFirst && tag <= acceptLast; }
    /// Design point of the arrival sparkle for an item number.
    bl::Vec2 arrivalPoint(int itemNumber) const;
};

/// Every category, in the order the game creates and tests them: dress, top,
/// bottom, sandals, bracelet, hair style, socks, earrings, gloves, necklace, background.
std::span<const Category> categories();

/// The category with the given id.
const Category& category(CategoryId id);

/// The category whose accepted tag window holds the tag, or nullptr.
const Category* categoryForTag(int tag);

/// Design y of the category buttons.
inline constexpr float kCategoryButtonY = 158.0f;

/// Particle file of the sparkle that flies from the finger.
inline constexpr const char* kFlightParticle = "MoveParticle.plist";

} // namespace dressup
