#pragma once
// The make-up doll's layers as data: member name, z order, first picture, its
// kind, scale and place, and how the look state sets it when the studio is
// entered. The hair back layer follows its own rule (FaceRig).

#include "base/Math.h"
#include "makeup/FaceLayer.h"

#include <cstdint>
#include <span>

namespace makeup {

/// A layer shows a frame of the face atlas or a separate picture file.
enum class PictureKind : uint8_t { Frame, File };

/// Scale of a layer: fy alone, or fx across and fy down.
enum class FaceScale : uint8_t { Fy, FxFy };

/// How a layer takes part in the blink.
enum class BlinkRole : uint8_t { None, OpenEye, ClosedEye };

/// When the hue program is given to a layer at entry.
enum class EntryTint : uint8_t {
    None,        // plain program
    Always,      // also at angle 0
    WhenPercent, // percent above 0
};

struct FaceRow {
    FaceLayer layer;
    const char* memberName;
    int z;
    const char* firstPicture;
    PictureKind kind;
    FaceScale scale;
    bl::Vec2 offset; // design offset from the window centre (x times fx, y times fy)

    // Picture at entry: the pattern formatted with the item number when it is at least 1.
    // The eyelashes take two numbers, the mascara style first.
    const char* pattern;
    int32_t* item;
    int32_t* style;

    bool transparentWithoutItem; // opacity 0 while the item number is below 1
    bool transparentAtEntry;     // a base layer: opacity 0 until the cleaner shows it
    uint8_t* opacityFlag;        // opacity 255 when the flag is set, else 0
    bool hiddenAtEntry;
    BlinkRole blink;

    EntryTint tint;
    float* percent;
};

/// Every layer in the order it is added to the scene (back to front).
std::span<const FaceRow> faceRows();

/// The table row of a layer.
const FaceRow& faceRow(FaceLayer layer);

/// Layers in the order they receive their tint at entry.
std::span<const FaceLayer> entryTintOrder();

/// The face's changeable features and the tool buttons.
inline constexpr const char* kFaceAtlas = "FashionMakeUp.plist";
inline constexpr const char* kButtonAtlas = "FashionMakeupBtn.plist";

} // namespace makeup
