#pragma once
// How a drawn colour is combined with the target's colour.

namespace bl {

enum class BlendFactor { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstColor, OneMinusDstColor, SrcColor };

struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc&) const = default;
    /// True when drawing a fully transparent colour (all zero) leaves the target as it was.
    constexpr bool transparentKeepsTarget() const {
        return dst == BlendFactor::One || dst == BlendFactor::OneMinusSrcAlpha;
    }

    /// Normal blending of premultiplied colour (the default everywhere).
    static constexpr BlendFunc premultiplied() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
    /// Additive blending of premultiplied colour.
    static constexpr BlendFunc additive() { return {BlendFactor::One, BlendFactor::One}; }
    /// Normal blending of straight (not premultiplied) colour.
    static constexpr BlendFunc straightAlpha() {
        return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
    }
    /// No blending: the source replaces the target.
    static constexpr BlendFunc opaque() { return {BlendFactor::One, BlendFactor::Zero}; }
};

} // namespace bl
