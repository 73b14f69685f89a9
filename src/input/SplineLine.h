#pragma once

#include <array>
#include <vector>

#include "platform/Vec.h"
#include "platform/render/SplineCurve.h"
#include "platform/scene/Component.h"

namespace brimful {

class Shape2D;
class SceneNode;

// One drawn line: a straight segment seen along a curve and felt as a solid edge.
class SplineLine : public Component {
    BRIMFUL_COMPONENT(SplineLine)
public:
    // Where a line's curve waits while the line is in the pool: far off the playfield; its look draws
    // nothing there.
    static constexpr Vec3 kParkedStart{100, 100, 100};
    static constexpr Vec3 kParkedEnd{101, 101, 101};
    static bool IsParked(Vec3 start) { return Vec3::Distance(start, kParkedStart) < 1e-3f; }

    // Configured in the template.
    SplineCurve* m_Curve = nullptr;
    SplineMesh* m_CurveMesh = nullptr;
    Shape2D* m_EdgeShape = nullptr;
    SceneNode* m_Pencil = nullptr;

    SplineLine();
    void Describe(FieldVisitor& v) override;

    void SetFirstPoint(Vec3 point);
    void SetLastPoint(Vec3 point);
    void EndDrawingThisSpline();
    void ClearSplineLine();
    void OnSpawn() override;
    void OnDespawn() override;
    const std::vector<Vec2>& Points() const { return m_Points; }

private:
    std::array<SplineCurve::ControlPoint, 2> m_ResetPoints;
    std::vector<Vec2> m_Points;
};

} // namespace brimful
