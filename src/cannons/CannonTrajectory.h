#pragma once

#include <vector>

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class Ball;
class Body2D;
class Cannon;
class PolylineView;

// Draws the first stretch of a shot's flight from the cannon's example ball, computed again every
// frame so that it follows the barrel, sweeping or not. It sits after its cannon in the scene, so
// its frame runs after the cannon has turned the barrel.
class CannonTrajectory : public Component {
    BRIMFUL_COMPONENT(CannonTrajectory)
public:
    // Configured.
    Ball* m_ExampleBall = nullptr;
    Cannon* m_Cannon = nullptr;
    PolylineView* m_Polyline = nullptr;
    int m_MaxIterations = 100;
    int m_MaxSegemntsCounts = 10;
    float m_MaxLenght = 5;

    CannonTrajectory();
    void Describe(FieldVisitor& v) override;

    // forceDirection: the launch velocity, world units per second; drag: linear drag coefficient.
    void SimulatePath(Vec2 forceDirection, float drag);
    void Draw();

    const std::vector<Vec3>& Segments() const { return m_Segments; }
    int NumSegment() const { return m_NumSegment; }

protected:
    void OnEnabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void Refresh();
    Body2D& m_RbBall() const;
    float m_LaunchForce() const;

    std::vector<Vec3> m_Segments;
    int m_NumSegment = 0;
    // What the drawn path was computed from.
    bool m_HasPath = false;
    Vec2 m_PathForce;
    Vec2 m_PathOrigin;
    float m_PathDrag = 0;
};

} // namespace brimful
