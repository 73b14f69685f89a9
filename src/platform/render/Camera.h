#pragma once

#include <algorithm>
#include <cmath>

#include "platform/Vec.h"
#include "platform/scene/SceneSystem.h"

namespace brimful {

class Scene;

// The scene's main camera: orthographic, looking along +z from its position. Screen positions are
// pixels with the origin at the bottom-left corner. The orthographic size frames a playfield of the
// fit aspect: on a narrower screen the camera shows more world above and below, so the playfield's
// width stays whole; on a wider one, more world at the sides.
class Camera : public SceneSystem {
public:
    explicit Camera(Scene&) {}

    void SetScreenSize(Vec2Int pixels) { m_Screen = pixels; }
    Vec2Int ScreenSize() const { return m_Screen; }
    // Half the visible height in world units.
    void SetOrthographicSize(float halfHeight) { m_HalfHeight = halfHeight; }
    float OrthographicSize() const { return m_HalfHeight; }
    void SetPosition(Vec3 p) { m_Position = p; }
    Vec3 Position() const { return m_Position; }
    float Aspect() const { return m_Screen.y > 0 ? static_cast<float>(m_Screen.x) / m_Screen.y : 1.0f; }
    // The narrowest aspect (width over height) at which the orthographic size is the visible height.
    void SetFitAspect(float aspect) { m_FitAspect = aspect > 0 ? aspect : m_FitAspect; }
    float FitAspect() const { return m_FitAspect; }
    // Half the height the screen shows, in world units.
    float VisibleHalfHeight() const {
        const float aspect = Aspect();
        return aspect > 0 && aspect < m_FitAspect ? m_HalfHeight * m_FitAspect / aspect : m_HalfHeight;
    }

    // The world point under a screen point at the given depth from the camera (z of the input).
    Vec3 ScreenToWorld(Vec3 screen) const {
        const float unitsPerPixel = m_Screen.y > 0 ? 2.0f * VisibleHalfHeight() / m_Screen.y : 0.0f;
        return {m_Position.x + (screen.x - m_Screen.x * 0.5f) * unitsPerPixel,
                m_Position.y + (screen.y - m_Screen.y * 0.5f) * unitsPerPixel, m_Position.z + screen.z};
    }
    Vec3 WorldToScreen(Vec3 world) const {
        const float pixelsPerUnit = m_HalfHeight > 0 ? m_Screen.y / (2.0f * VisibleHalfHeight()) : 0.0f;
        return {(world.x - m_Position.x) * pixelsPerUnit + m_Screen.x * 0.5f,
                (world.y - m_Position.y) * pixelsPerUnit + m_Screen.y * 0.5f, world.z - m_Position.z};
    }

    // The world point held inside the rectangle the camera shows; a coordinate that is not a number
    // goes to the low edge. What a finger can reach, so nothing unbounded reaches the physics.
    Vec2 ClampToView(Vec2 world) const {
        const float halfHeight = VisibleHalfHeight();
        const float halfWidth = halfHeight * Aspect();
        const auto hold = [](float v, float low, float high) {
            return std::isnan(v) ? low : std::clamp(v, low, high);
        };
        return {hold(world.x, m_Position.x - halfWidth, m_Position.x + halfWidth),
                hold(world.y, m_Position.y - halfHeight, m_Position.y + halfHeight)};
    }

private:
    Vec2Int m_Screen{1080, 1920};
    float m_HalfHeight = 8.0f;
    float m_FitAspect = 9.0f / 16.0f;
    Vec3 m_Position{0, 0, -10};
};

} // namespace brimful
