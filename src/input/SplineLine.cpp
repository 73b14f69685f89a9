/*
 * Keeps a line between two points in step across its curve, its edge shape and a pencil node at
 * the moving end. SetFirstPoint begins the line, SetLastPoint follows the pull as often as needed,
 * and EndDrawingThisSpline hides the pencil. Clearing on spawn and despawn parks the curve at its
 * reset points.
 */
#include "input/SplineLine.h"

#include "platform/physics/Shape2D.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

namespace {
constexpr std::size_t kPointRoom = 10;
constexpr float kPencilDepth = -6; // in front of the line while its end is pulled
} // namespace

SplineLine::SplineLine()
    : m_ResetPoints{SplineCurve::ControlPoint(kParkedStart), SplineCurve::ControlPoint(kParkedEnd)} {
    m_Points.reserve(kPointRoom);
}

void SplineLine::Describe(FieldVisitor& v) {
    v.Ref("m_Curve", m_Curve);
    v.Ref("m_CurveMesh", m_CurveMesh);
    v.Ref("m_EdgeShape", m_EdgeShape);
    v.Visit("m_Pencil", m_Pencil);
    v.Operation("EndDrawingThisSpline", Delegate<void()>::Bind(this, &SplineLine::EndDrawingThisSpline));
    v.Operation("ClearSplineLine", Delegate<void()>::Bind(this, &SplineLine::ClearSplineLine));
}

void SplineLine::SetFirstPoint(Vec3 point) {
    // Both ends start at the same point, so the line has no length until SetLastPoint moves the
    // second.
    m_Curve->SetControlPointWorld(0, point);
    m_Curve->SetControlPointWorld(1, point);
    m_Points.clear();
    m_Points.push_back(point.XY());
    m_EdgeShape->SetPoints(m_Points);
    m_Pencil->SetWorldPosition(point);
}

void SplineLine::SetLastPoint(Vec3 point) {
    m_Curve->SetControlPointWorld(1, point);
    // The first pull appends the end and later ones replace it: from (0, 0), pulls to (1, 2) and
    // (3, 4) leave (0, 0) and (3, 4).
    if (m_Points.size() < 2)
        m_Points.push_back(point.XY());
    else
        m_Points[1] = point.XY();
    m_EdgeShape->SetPoints(m_Points);
    m_Pencil->SetWorldPosition({point.x, point.y, kPencilDepth});
}

void SplineLine::EndDrawingThisSpline() {
    m_Pencil->SetActive(false);
}

void SplineLine::ClearSplineLine() {
    m_Curve->SetControlPointsWorld(m_ResetPoints);
    m_Curve->Rebuild(true);
}

void SplineLine::OnSpawn() {
    // Undoes the hiding done by EndDrawingThisSpline in an earlier use.
    m_Pencil->SetActive(true);
    ClearSplineLine();
}

void SplineLine::OnDespawn() {
    ClearSplineLine();
}

} // namespace brimful
