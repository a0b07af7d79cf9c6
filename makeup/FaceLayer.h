#pragma once
// The pictures that make up the make-up doll, from back to front, with the
// three hidden guide regions over the eyes, the cheeks and the lips.

#include <cstddef>
#include <cstdint>

namespace makeup {

enum class FaceLayer : uint8_t {
    Background,
    Face,
    HairBack,
    Cloth,
    EyeShadow,
    EyeGlow,
    EyebrowBase,
    Eyebrow,
    Eyes,
    EyeColor,
    EyelashBase,
    EyelashOpen,
    EyelashClose,
    LipsBase,
    Lips,
    CheekGlow,
    CheekShine,
    Necklace,
    EyeGuide,
    CheekGuide,
    LipsGuide,
    HairFront,
    Earring,
    None, // no layer: a category without a base layer, for example
};

/// Number of real layers (None is not one).
inline constexpr std::size_t kFaceLayerCount = static_cast<std::size_t>(FaceLayer::None);

/// Index of a layer in arrays of every layer.
constexpr std::size_t index(FaceLayer layer) {
    return static_cast<std::size_t>(layer);
}

} // namespace makeup
