#include "cannons/CannonTrajectory.h"

#include "cannons/Ball.h"
#include "cannons/Cannon.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/render/PolylineView.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
constexpr std::size_t kSegmentRoom = 25;
}

CannonTrajectory::CannonTrajectory() {
    m_Segments.reserve(kSegmentRoom);
}

void CannonTrajectory::Describe(FieldVisitor& v) {
    v.Ref("m_ExampleBall", m_ExampleBall);
    v.Ref("m_Cannon", m_Cannon);
    v.Ref("m_Polyline", m_Polyline);
    v.Visit("m_MaxIterations", m_MaxIterations);
    v.Visit("m_MaxSegemntsCounts", m_MaxSegemntsCounts);
    v.Visit("m_MaxLenght", m_MaxLenght);
}

Body2D& CannonTrajectory::m_RbBall() const {
    return m_ExampleBall->Rb2D();
}
float CannonTrajectory::m_LaunchForce() const {
    return m_Cannon->LaunchForce();
}

void CannonTrajectory::OnEnabled() {
    m_HasPath = false;
    Refresh();
}

void CannonTrajectory::OnFrame() {
    // After the cannon has turned its barrel this frame, and before its routine fires from it.
    Refresh();
}

void CannonTrajectory::Refresh() {
    const Vec3 up = m_ExampleBall->Node().Up();
    const Vec2 forceDirection = Vec2{up.x, up.y} * m_LaunchForce();
    const Vec2 origin = m_ExampleBall->Node().WorldPosition().XY();
    const float drag = m_RbBall().LinearDrag();
    // A barrel that has not moved since the last frame keeps the path it has.
    if (m_HasPath && forceDirection == m_PathForce && origin == m_PathOrigin && drag == m_PathDrag) return;
    m_HasPath = true;
    m_PathForce = forceDirection;
    m_PathOrigin = origin;
    m_PathDrag = drag;
    SimulatePath(forceDirection, drag);
}

void CannonTrajectory::SimulatePath(Vec2 forceDirection, float drag) {
    const float dt = Time().FixedDeltaTime();
    const Vec2 g = GetScene().Get<PhysicsWorld2D>().Gravity();
    Vec2 p = m_ExampleBall->Node().WorldPosition().XY();
    m_Segments.clear();
    m_Segments.push_back({p.x, p.y, 0});
    m_NumSegment = 1;
    if (m_MaxIterations >= 1 && m_MaxSegemntsCounts >= 2) {
        // One fixed step of the flight per point: gravity first, then the linear drag.
        Vec2 step = forceDirection * dt;
        const float damp = 1.0f - dt * drag;
        float length = 0;
        int i = 0;
        for (;;) {
            step = (step + g * (dt * dt)) * damp;
            const Vec2 q = p + step;
            m_Segments.push_back({q.x, q.y, 0});
            ++m_NumSegment;
            length += Vec2::Distance(p, q);
            p = q;
            if (length >= m_MaxLenght) break;
            if (++i >= m_MaxIterations) break;
            if (m_NumSegment >= m_MaxSegemntsCounts) break;
        }
    }
    Draw();
}

void CannonTrajectory::Draw() {
    m_Polyline->SetPositionCount(m_NumSegment);
    for (int k = 0; k < m_NumSegment; ++k)
        m_Polyline->SetPosition(k, m_Segments[static_cast<std::size_t>(k)]);
    // The material is shared: every user of it sees the new scale.
    if (RenderMaterial* material = m_Polyline->Material())
        material->SetMainTextureScale({1.0f / m_Polyline->StartWidth(), 1});
}

} // namespace brimful
