/*
 * Small value types for geometry and colour, whose arithmetic returns new values and leaves the
 * operands unchanged. A Vec2 turns into a Vec3 without a cast, gaining z = 0, while the way back
 * goes through XY and drops z. The == operators compare members exactly; ColorRgba::Same is the
 * comparison that allows for rounding.
 */
#pragma once

#include <cmath>

namespace brimful {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    // The unit vector along this one, or the fallback when it is too short to have a direction.
    Vec2 NormalisedOr(Vec2 fallback) const {
        // A vector of (3, 4) has length 5 and gives (0.6, 0.8). The test keeps a zero vector from
        // dividing by zero, and a NaN length fails it too, so that case also returns the fallback.
        const float length = Length();
        return length > 1e-6f ? *this * (1.0f / length) : fallback;
    }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Vec2Int {
    int x = 0, y = 0;
    constexpr bool operator==(const Vec2Int&) const = default;
};

// Colour channels from 0 to 1.
struct ColorRgba {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr bool operator==(const ColorRgba&) const = default;
    // Colours closer than this (sum of squared channel differences) count as the same colour.
    static constexpr float kSameColorTolerance = 9.99999944e-11f;
    // The limit applies to the squared sum, so a single channel may differ by just under about
    // 0.00001. One step of an 8-bit channel, 1/255, squares to about 0.000015 and counts as a
    // different colour.
    static constexpr bool Same(ColorRgba p, ColorRgba q) {
        const float dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b, da = p.a - q.a;
        return dr * dr + dg * dg + db * db + da * da < kSameColorTolerance;
    }
};

} // namespace brimful
