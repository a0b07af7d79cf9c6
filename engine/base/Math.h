#pragma once
// Small value types of the 2D engine: points, sizes, rectangles, colours and
// the 2D affine transform used for every node.

#include <cmath>
#include <cstdint>

namespace bl {

/// A duration given in float seconds as a double, to the nearest microsecond, so that 0.2f means 0.2 and
/// sums of durations match sums of fixed frames.
inline double exactSeconds(float seconds) {
    return std::round(static_cast<double>(seconds) * 1e6) / 1e6;
}

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    /// Length of the vector.
    float length() const { return std::sqrt(x * x + y * y); }
    /// Distance between two points.
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    /// Origin and size both scaled.
    constexpr Rect operator*(float s) const {
        return {origin.x * s, origin.y * s, size.width * s, size.height * s};
    }
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    /// True when the point lies inside or on the edge of the rectangle.
    constexpr bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    /// True when the two rectangles overlap.
    constexpr bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// Room added to each side of a rectangle.
struct Margins {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const Margins&) const = default;
};

/// The rectangle grown by the margins on each side.
constexpr Rect grownBy(const Rect& r, const Margins& m) {
    return {r.minX() - m.left, r.minY() - m.bottom, r.size.width + m.left + m.right,
            r.size.height + m.bottom + m.top};
}

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

/// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine identity() { return {}; }
    /// Determinant of the linear part; 0 when the transform flattens everything onto a line or a point.
    constexpr float determinant() const { return a * d - b * c; }
    /// Applies the transform to a point.
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Returns this * o: o is applied first, then this.
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    /// The inverse transform (identity when the transform is singular).
    Affine inverse() const {
        float det = determinant();
        if (det == 0) {
            return {};
        }
        float inv = 1.0f / det;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    /// Axis-aligned box around the transformed rectangle.
    Rect applyToRect(const Rect& r) const;
};

inline Rect Affine::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                 apply({r.maxX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::fmin(minX, q.x);
        maxX = std::fmax(maxX, q.x);
        minY = std::fmin(minY, q.y);
        maxY = std::fmax(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace bl
