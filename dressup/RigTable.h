#pragma once
// The dress-up doll's layers as data: member name, z order, first picture, its
// kind, scale, and how the look state sets it when the studio is entered.
// The outfit and hair layers follow their own rules (DollRig).

#include "dressup/DollLayer.h"

#include <cstdint>
#include <span>

namespace dressup {

/// A layer shows a frame of the studio atlas or a separate picture file.
enum class PictureKind : uint8_t { Frame, File };

/// Scale of a layer: fy alone, or fx across and fy down.
enum class RigScale : uint8_t { Fy, FxFy };

/// How a layer takes part in the blink.
enum class BlinkRole : uint8_t { None, OpenEye, ClosedEye };

/// When the hue program is given to a layer at entry.
enum class EntryTint : uint8_t {
    None,        // plain program
    Always,      // also at angle 0
    WhenItem,    // item number at least 1
    WhenPercent, // percent above 0
};

struct RigLayer {
    DollLayer layer;
    const char* memberName;
    int z;
    const char* firstPicture;
    PictureKind kind;
    RigScale scale;

    // Picture at entry: the pattern formatted with the item number when it is at least 1.
    // The eyelashes take two numbers, the mascara style first.
    const char* pattern;
    int32_t* item;
    int32_t* style;

    bool transparentWithoutItem; // opacity 0 while the item number is below 1
    uint8_t* opacityFlag;        // opacity 255 when the flag is set, else 0
    bool hiddenAtEntry;
    BlinkRole blink;

    EntryTint tint;
    float* percent;
};

/// Every doll layer in the order it is added to the scene (back to front).
std::span<const RigLayer> rigLayers();

/// The table row of a layer.
const RigLayer& rigLayer(DollLayer layer);

/// Layers in the order they receive their tint at entry.
std::span<const DollLayer> entryTintOrder();

/// Name of the studio's sprite atlas.
inline constexpr const char* kDressupAtlas = "DressupFashion.plist";

} // namespace dressup
