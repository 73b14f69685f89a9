#pragma once

#include <cstddef>
#include <vector>

#include "platform/Vec.h"
#include "platform/scene/Component.h"

class b2Fixture;
class b2Body;
struct b2FixtureDef;

namespace brimful {

class Body2D;
class PhysicsWorld2D;

// A 2D collision shape on a node: circle, box or edge; solid or trigger. The component's enabled
// flag is the shape's. A shape on a node without a body is carried by a body that follows the node.
class Shape2D : public Component {
    BRIMFUL_COMPONENT(Shape2D)
public:
    enum class Kind { Circle, Box, Edge };

    // Configured.
    Kind m_Kind = Kind::Box;
    float m_Radius = 0.5f;   // circle
    Vec2 m_Size{1.0f, 1.0f}; // box
    Vec2 m_Offset;           // circle and box centre in the node's space
    bool m_IsTrigger = false;
    float m_Friction = 0.4f;
    float m_Bounciness = 0.0f;
    float m_Density = 1.0f;

    Shape2D();
    ~Shape2D() override;
    void Describe(FieldVisitor& v) override;

    bool IsTrigger() const { return m_IsTrigger; }
    // Edge points in world coordinates; a list of fewer than two points has no length and touches nothing.
    void SetPoints(const std::vector<Vec2>& points);
    const std::vector<Vec2>& Points() const { return m_Points; }
    Body2D* AttachedBody() const { return m_AttachedBody; }

    // Used by the physics world.
    void Rebuild();
    b2Body* HostBody() const { return m_Host; }
    void SyncHostFromNode();
    // The body is going away: its fixtures go first, before Box2D frees them with it.
    void DetachFromBody();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    static constexpr std::size_t kPointCapacity = 10;

    void CreateFixture();
    void DestroyFixture();
    void CreateEdgeFixtures(b2FixtureDef& def);
    void CreateOwnHost();
    void ReleaseOwnHost();
    void ApplyActive();
    void SyncHost();
    void WakeTouching();

    std::vector<Vec2> m_Points;
    std::vector<b2Fixture*> m_ExtraFixtures; // the further segments of an edge of more than two points
    PhysicsWorld2D* m_World = nullptr;
    bool m_Live = false;   // created and not yet destroyed
    bool m_Active = false; // taking part in the simulation
    Vec2 m_SyncedPosition;
    float m_SyncedRadians = 0;
    Vec2 m_SyncedScale{1.0f, 1.0f};
    Body2D* m_AttachedBody = nullptr;
    b2Body* m_Host = nullptr; // the attached body's, or a body of our own that follows the node
    bool m_OwnsHost = false;
    b2Fixture* m_Fixture = nullptr;
};

} // namespace brimful
