/*
 * Runs the Box2D world for the scene's flat shapes and bodies. A fixed step first moves
 * shape-owned bodies to their nodes, then steps Box2D, copies the poses of dynamic bodies back to
 * their nodes and finally hands out the trigger contacts. Contacts are only queued while Box2D is
 * stepping, since its world is locked then and handlers may want to change it. Shapes are found
 * again from their fixtures through the user data pointer.
 */
#include "platform/physics/PhysicsWorld2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/physics/Body2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Room for the trigger contacts of a busy step and for the shapes that carry their own bodies;
// made once so that stepping allocates nothing.
constexpr std::size_t kPendingTriggerCapacity = 512;
constexpr std::size_t kHostCapacity = 256;

// Null when the fixture carries no user data; otherwise the pointer must be a Shape2D, as
// Shape2D::CreateFixture stores it.
Shape2D* ShapeOf(b2Fixture* fixture) {
    return reinterpret_cast<Shape2D*>(fixture->GetUserData().pointer);
}
} // namespace

struct PhysicsWorld2D::Impl : b2ContactListener {
    struct PendingTrigger {
        Shape2D* a;
        Shape2D* b;
        SceneNode* nodeA;
        SceneNode* nodeB;
        unsigned generationA;
        unsigned generationB;
    };

    explicit Impl(PhysicsWorld2D& owner)
        : m_Owner(owner), m_World(b2Vec2(kDefaultGravity.x, kDefaultGravity.y)) {
        m_World.SetContactListener(this);
        m_Pending.reserve(kPendingTriggerCapacity);
        m_Hosts.reserve(kHostCapacity);
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (!fa->IsSensor() && !fb->IsSensor()) return;
        Shape2D* a = ShapeOf(fa);
        Shape2D* b = ShapeOf(fb);
        if (a != nullptr && b != nullptr) m_Owner.QueueTriggerBegan(*a, *b);
    }

    // Being active is not enough: a node queued at generation 3 and found at 4 has been reused, so
    // the contact is dropped even if the node is active again.
    bool StillCurrent(const PendingTrigger& t) const {
        return t.nodeA->ActiveInHierarchy() && t.nodeB->ActiveInHierarchy() &&
               t.nodeA->Generation() == t.generationA && t.nodeB->Generation() == t.generationB &&
               t.a->IsActiveAndEnabled() && t.b->IsActiveAndEnabled();
    }

    void DeliverTriggers(Scene& scene) {
        // Handlers run after the step, so they may move, enable or despawn anything; each half of a
        // contact is checked again before it is delivered.
        for (std::size_t i = 0; i < m_Pending.size(); ++i) {
            // Copied, not referenced, because a handler that leads to QueueTriggerBegan can grow
            // the list and move its entries; such late entries are delivered in this same pass.
            const PendingTrigger t = m_Pending[i];
            if (!StillCurrent(t)) continue;
            scene.DispatchTriggerBegan(*t.nodeA, *t.b);
            if (!StillCurrent(t)) continue;
            scene.DispatchTriggerBegan(*t.nodeB, *t.a);
        }
        m_Pending.clear();
    }

    void CopyPoses() {
        for (b2Body* b = m_World.GetBodyList(); b != nullptr; b = b->GetNext()) {
            // Only simulated motion flows back to nodes; shape-owned bodies are static or
            // kinematic and follow their nodes instead.
            if (b->GetType() != b2_dynamicBody || !b->IsEnabled()) continue;
            if (auto* body = reinterpret_cast<Body2D*>(b->GetUserData().pointer)) body->CopyPoseToNode();
        }
    }

    PhysicsWorld2D& m_Owner;
    b2World m_World;
    std::vector<PendingTrigger> m_Pending;
    std::vector<Shape2D*> m_Hosts;
};

PhysicsWorld2D::PhysicsWorld2D(Scene& scene) : m_Scene(scene), m_Impl(std::make_unique<Impl>(*this)) {}

PhysicsWorld2D::~PhysicsWorld2D() = default;

Vec2 PhysicsWorld2D::Gravity() const {
    const b2Vec2 g = m_Impl->m_World.GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld2D::SetGravity(Vec2 gravity) {
    m_Impl->m_World.SetGravity(b2Vec2(gravity.x, gravity.y));
}

void PhysicsWorld2D::FixedStep(float stepSeconds) {
    // Pieces moved by tweens or by their level container carry their shapes along.
    for (std::size_t i = 0; i < m_Impl->m_Hosts.size(); ++i) m_Impl->m_Hosts[i]->SyncHostFromNode();
    StepWorldOnly(stepSeconds);
    // Poses go first so that trigger handlers see the nodes where the step left them.
    m_Impl->CopyPoses();
    m_Impl->DeliverTriggers(m_Scene);
}

// Trigger contacts begun here stay queued until the next FixedStep delivers them.
void PhysicsWorld2D::StepWorldOnly(float stepSeconds) {
    m_Impl->m_World.Step(stepSeconds, kVelocityIterations, kPositionIterations);
}

b2World& PhysicsWorld2D::World() {
    return m_Impl->m_World;
}

void PhysicsWorld2D::QueueTriggerBegan(Shape2D& a, Shape2D& b) {
    SceneNode& nodeA = a.Node();
    SceneNode& nodeB = b.Node();
    m_Impl->m_Pending.push_back({&a, &b, &nodeA, &nodeB, nodeA.Generation(), nodeB.Generation()});
}

void PhysicsWorld2D::RegisterStaticHost(Shape2D& shape) {
    auto& hosts = m_Impl->m_Hosts;
    // A repeated registration is ignored, so a shape is synced once per step.
    if (std::find(hosts.begin(), hosts.end(), &shape) == hosts.end()) hosts.push_back(&shape);
}

void PhysicsWorld2D::UnregisterStaticHost(Shape2D& shape) {
    auto& hosts = m_Impl->m_Hosts;
    hosts.erase(std::remove(hosts.begin(), hosts.end(), &shape), hosts.end());
}

} // namespace brimful
