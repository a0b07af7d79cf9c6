#pragma once
// The pictures that make up the dress-up doll, from back to front, plus the
// studio background, which the hue slider and the background category treat
// like one more layer.

#include <cstddef>
#include <cstdint>

namespace dressup {

enum class DollLayer : uint8_t {
    HairBack,
    Body,
    Sandal,
    Bracelet,
    Dress,
    DressFront,
    Bottom,
    Top,
    TopFront,
    EyeShadow,
    EyeGlow,
    Eyebrow,
    Eyes,
    EyeColor,
    EyelashOpen,
    EyelashClose,
    Necklace,
    HairBack2,
    Lips,
    CheekGlow,
    CheekShine,
    HandOn,
    Socks,
    HairFront,
    Earring,
    Background,
};

/// Number of doll layers proper (the background is not counted).
inline constexpr std::size_t kRigLayerCount = static_cast<std::size_t>(DollLayer::Background);

/// Index of a layer in arrays of every layer, the background included.
constexpr std::size_t index(DollLayer layer) {
    return static_cast<std::size_t>(layer);
}

} // namespace dressup
