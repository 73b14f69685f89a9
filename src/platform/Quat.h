#pragma once

#include <cmath>

#include "platform/Vec.h"

namespace brimful {

// Rotation as a unit quaternion. Euler angles are in degrees and applied z first, then x, then y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat Identity() { return {}; }
    static Quat AxisAngle(Vec3 axis, float degrees) {
        const float half = degrees * 0.5f * kDegToRad;
        const float s = std::sin(half);
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }
    static Quat FromEuler(Vec3 euler) {
        return AxisAngle({0, 1, 0}, euler.y) * AxisAngle({1, 0, 0}, euler.x) * AxisAngle({0, 0, 1}, euler.z);
    }
    Vec3 ToEuler() const {
        // Inverse of FromEuler (y * x * z order).
        const float sinX = 2.0f * (w * x - y * z);
        Vec3 e;
        // Only within a few hundredths of a degree of upright is the turn about y and z shared.
        if (std::fabs(sinX) >= 0.999999f) {
            e.x = std::copysign(90.0f, sinX);
            e.y = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * -kRadToDeg;
            e.z = 0;
        } else {
            e.x = std::asin(sinX) * kRadToDeg;
            e.y = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
            e.z = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
        }
        return e;
    }
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 Rotate(Vec3 v) const {
        // v' = v + 2w(u x v) + 2u x (u x v)
        const Vec3 u{x, y, z};
        const Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // Angle about z of a rotation that turns only about z (2D bodies).
    float ZDegrees() const { return 2.0f * std::atan2(z, w) * kRadToDeg; }

    static constexpr float kDegToRad = 3.14159265358979f / 180.0f;
    static constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

private:
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
};

} // namespace brimful
