/*
 * Keeps the Box2D fixtures of a collision shape in step with its node. The fixtures sit either on
 * the body of a Body2D on the same node or, without one, on a host body that the shape creates and
 * registers with the world, which then syncs it before each step. Switching a shape off disables
 * its own host, but on a shared body merely filters its fixtures out. Changes of size, points or
 * host destroy and recreate the fixtures, and m_Host must still be the old body when they are
 * destroyed.
 */
#include "platform/physics/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "platform/physics/Body2D.h"
#include "platform/physics/NodePose2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
// Segments shorter than Box2D's own tolerance have no length to touch.
constexpr float kMinEdgeLengthSquared = b2_linearSlop * b2_linearSlop;

// Zero category and mask bits fail Box2D's mask test against any other fixture, and the group
// index stays 0, so no group overrides that.
b2Filter TouchesNothing() {
    b2Filter filter;
    filter.categoryBits = 0;
    filter.maskBits = 0;
    return filter;
}

const char* KindName(Shape2D::Kind kind) {
    switch (kind) {
    case Shape2D::Kind::Circle:
        return "Circle";
    case Shape2D::Kind::Edge:
        return "Edge";
    case Shape2D::Kind::Box:
        break;
    }
    return "Box";
}
} // namespace

Shape2D::Shape2D() {
    m_Points.reserve(kPointCapacity);
}

Shape2D::~Shape2D() = default;

void Shape2D::Describe(FieldVisitor& v) {
    std::string kind = KindName(m_Kind);
    // The visitor may replace the text; a name that matches no kind leaves m_Kind as it was.
    v.Visit("m_Kind", kind);
    if (kind == "Circle")
        m_Kind = Kind::Circle;
    else if (kind == "Edge")
        m_Kind = Kind::Edge;
    else if (kind == "Box")
        m_Kind = Kind::Box;
    v.Visit("m_Radius", m_Radius);
    v.Visit("m_Size", m_Size);
    v.Visit("m_Offset", m_Offset);
    v.Visit("m_IsTrigger", m_IsTrigger);
    v.Visit("m_Friction", m_Friction);
    v.Visit("m_Bounciness", m_Bounciness);
    v.Visit("m_Density", m_Density);
}

// Before creation, or for another kind, the points are only stored, and the next CreateFixture for
// an edge picks them up. Passing Points() back in skips the copy and just rebuilds.
void Shape2D::SetPoints(const std::vector<Vec2>& points) {
    // The list keeps its room, so a line pulled along every frame allocates nothing.
    if (&points != &m_Points) m_Points.assign(points.begin(), points.end());
    if (m_Kind != Kind::Edge || !m_Live) return;
    DestroyFixture();
    CreateFixture();
}

void Shape2D::Rebuild() {
    if (!m_Live) return;
    DestroyFixture();
    Body2D* body = Node().GetComponent<Body2D>();
    if (body != nullptr) {
        // Must come before m_Host is overwritten, or the shape's own body would be left behind in
        // the world and in its host list.
        ReleaseOwnHost();
        m_AttachedBody = body;
        m_Host = body->Handle(); // none yet when the body is made after us: it rebuilds us then
    } else {
        m_AttachedBody = nullptr;
        if (!m_OwnsHost) CreateOwnHost();
    }
    CreateFixture();
    ApplyActive();
}

void Shape2D::SyncHostFromNode() {
    if (!m_OwnsHost || m_Host == nullptr || !m_Host->IsEnabled()) return;
    SyncHost();
}

void Shape2D::DetachFromBody() {
    if (m_OwnsHost) return;
    DestroyFixture();
    m_Host = nullptr;
    m_AttachedBody = nullptr;
}

void Shape2D::OnCreated() {
    m_World = &GetScene().Get<PhysicsWorld2D>();
    m_Live = true;
    Rebuild();
}

void Shape2D::OnEnabled() {
    m_Active = true;
    // If there is no host yet, ApplyActive does nothing, and m_Active is read when one is created.
    ApplyActive();
}

void Shape2D::OnDisabled() {
    m_Active = false;
    ApplyActive();
}

void Shape2D::OnDestroyed() {
    // With this cleared, later SetPoints or Rebuild calls no longer touch Box2D.
    m_Live = false;
    m_Active = false;
    DestroyFixture();
    ReleaseOwnHost();
    m_Host = nullptr;
    m_AttachedBody = nullptr;
}

void Shape2D::CreateFixture() {
    if (m_Host == nullptr) return;
    b2FixtureDef def;
    def.friction = m_Friction;
    def.restitution = m_Bounciness;
    def.density = m_Density;
    def.isSensor = m_IsTrigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    // A shape of its own body leaves the simulation with that body; one on a shared body is
    // filtered out, so the body keeps its fixtures between uses.
    if (!m_OwnsHost && !m_Active) def.filter = TouchesNothing();

    const Vec3 scale = Node().WorldScale();
    // Recorded even when a size check below returns early, so a shape scaled to zero is not
    // retried each step until its scale changes.
    m_SyncedScale = {scale.x, scale.y};
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);
    // The offset keeps the sign of the scale, so a mirrored node mirrors it: (1, 1) at scale (2,
    // -3) becomes (2, -3), while sizes use 2 and 3.
    const b2Vec2 offset(m_Offset.x * scale.x, m_Offset.y * scale.y);
    switch (m_Kind) {
    case Kind::Circle: {
        b2CircleShape circle;
        // Box2D circles cannot stretch, so the larger axis decides: radius 0.5 at scale (2, -3)
        // becomes 1.5.
        circle.m_radius = m_Radius * std::max(sx, sy);
        circle.m_p = offset;
        if (circle.m_radius <= 0) return;
        def.shape = &circle;
        m_Fixture = m_Host->CreateFixture(&def);
        break;
    }
    case Kind::Box: {
        const float hx = 0.5f * m_Size.x * sx;
        const float hy = 0.5f * m_Size.y * sy;
        if (hx <= 0 || hy <= 0) return;
        b2PolygonShape box;
        box.SetAsBox(hx, hy, offset, 0.0f);
        def.shape = &box;
        m_Fixture = m_Host->CreateFixture(&def);
        break;
    }
    case Kind::Edge:
        CreateEdgeFixtures(def);
        break;
    }
}

void Shape2D::CreateEdgeFixtures(b2FixtureDef& def) {
    // The points are world points; the body holds them in its own frame.
    const b2Transform& frame = m_Host->GetTransform();
    for (std::size_t i = 1; i < m_Points.size(); ++i) {
        const b2Vec2 a = b2MulT(frame, b2Vec2(m_Points[i - 1].x, m_Points[i - 1].y));
        const b2Vec2 b = b2MulT(frame, b2Vec2(m_Points[i].x, m_Points[i].y));
        if (b2DistanceSquared(a, b) < kMinEdgeLengthSquared) continue;
        // Two-sided segments: a drawn line holds balls from either side.
        b2EdgeShape edge;
        edge.SetTwoSided(a, b);
        def.shape = &edge;
        b2Fixture* fixture = m_Host->CreateFixture(&def);
        // Three well-spaced points give two segments, the first kept in m_Fixture and the second
        // in m_ExtraFixtures. Skipped segments do not count, so m_Fixture stays null only when no
        // segment was long enough.
        if (m_Fixture == nullptr) {
            m_Fixture = fixture;
            continue;
        }
        if (m_ExtraFixtures.capacity() == 0) m_ExtraFixtures.reserve(kPointCapacity);
        m_ExtraFixtures.push_back(fixture);
    }
}

void Shape2D::DestroyFixture() {
    if (m_Host != nullptr && m_Fixture != nullptr) {
        // Done while the fixtures still exist, as destroying them removes their contacts from the
        // list.
        WakeTouching();
        m_Host->DestroyFixture(m_Fixture);
        for (b2Fixture* fixture : m_ExtraFixtures) m_Host->DestroyFixture(fixture);
    }
    m_Fixture = nullptr;
    m_ExtraFixtures.clear();
}

void Shape2D::CreateOwnHost() {
    b2BodyDef def;
    def.type = b2_staticBody; // until its node is seen to move
    const NodePose2D pose = NodePose2D::Of(Node());
    def.position = pose.position;
    def.angle = pose.radians;
    def.enabled = m_Active;
    m_Host = m_World->World().CreateBody(&def);
    m_OwnsHost = true;
    m_SyncedPosition = {pose.position.x, pose.position.y};
    m_SyncedRadians = pose.radians;
    m_World->RegisterStaticHost(*this);
}

void Shape2D::ReleaseOwnHost() {
    if (!m_OwnsHost) return;
    m_World->UnregisterStaticHost(*this);
    m_Host->GetWorld()->DestroyBody(m_Host);
    m_Host = nullptr;
    m_OwnsHost = false;
}

void Shape2D::ApplyActive() {
    if (m_Host == nullptr) return;
    if (m_OwnsHost) {
        if (m_Active == m_Host->IsEnabled()) return;
        if (m_Active) SyncHost(); // the node may have moved while it was away
        m_Host->SetEnabled(m_Active);
        return;
    }
    if (m_Active) {
        // A pooled object may come back at another size.
        const Vec3 scale = Node().WorldScale();
        if (scale.x != m_SyncedScale.x || scale.y != m_SyncedScale.y) {
            DestroyFixture();
            CreateFixture();
        }
    }
    if (m_Fixture == nullptr) return;
    const bool filteredOut = m_Fixture->GetFilterData().maskBits == 0;
    // Already in the wanted state: the default filter has a non-zero mask, so a zero mask marks a
    // fixture as switched off.
    if (filteredOut == !m_Active) return;
    if (!m_Active) {
        // What rested on this shape, and the body itself, must feel it go.
        WakeTouching();
        m_Host->SetAwake(true);
    }
    const b2Filter filter = m_Active ? b2Filter() : TouchesNothing();
    m_Fixture->SetFilterData(filter);
    for (b2Fixture* fixture : m_ExtraFixtures) fixture->SetFilterData(filter);
}

void Shape2D::SyncHost() {
    const Vec3 scale = Node().WorldScale();
    // Edge points are world coordinates, so the node's scale does not enter into them.
    if (m_Kind != Kind::Edge && (scale.x != m_SyncedScale.x || scale.y != m_SyncedScale.y)) {
        DestroyFixture();
        CreateFixture();
    }
    const NodePose2D pose = NodePose2D::Of(Node());
    // Compared exactly, so a node that has not moved leaves its body untouched: a static host
    // stays static and nothing resting on it is woken.
    if (pose.position.x == m_SyncedPosition.x && pose.position.y == m_SyncedPosition.y &&
        pose.radians == m_SyncedRadians)
        return;
    m_SyncedPosition = {pose.position.x, pose.position.y};
    m_SyncedRadians = pose.radians;
    // A moving piece turns kinematic so that it stays awake and pushes what rests on it.
    if (m_Host->GetType() == b2_staticBody) m_Host->SetType(b2_kinematicBody);
    m_Host->SetTransform(pose.position, pose.radians);
    m_Host->SetAwake(true);
    WakeTouching();
}

void Shape2D::WakeTouching() {
    for (b2ContactEdge* edge = m_Host->GetContactList(); edge != nullptr; edge = edge->next) {
        b2Contact* contact = edge->contact;
        if (!contact->IsTouching()) continue;
        // Matching by user data covers every segment of an edge and leaves out other shapes on a
        // shared body.
        if (contact->GetFixtureA()->GetUserData().pointer == reinterpret_cast<uintptr_t>(this) ||
            contact->GetFixtureB()->GetUserData().pointer == reinterpret_cast<uintptr_t>(this))
            edge->other->SetAwake(true);
    }
}

} // namespace brimful
