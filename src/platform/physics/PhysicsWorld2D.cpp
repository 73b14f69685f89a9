#include "platform/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include <box2d/box2d.h>

#include "platform/physics/Body2D.h"
#include "platform/physics/NodePose2D.h"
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
constexpr std::size_t kCoasterCapacity = 4096;
// Drains a coasting body keeps track of touching; a world has one or two.
constexpr std::size_t kMostDrains = 32;
constexpr float kNoFloor = std::numeric_limits<float>::max();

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

    // A coasting body's motion, kept here while its Box2D body is out of the step and written back
    // when it returns.
    struct Coaster {
        Body2D* body;
        b2Body* handle;
        b2Vec2 centre; // of mass
        float angle;
        b2Vec2 velocity;
        float spin;
        float reach;          // of its shapes from the centre, whatever the turn
        std::uint32_t drains; // the drains it overlaps, one bit each
    };

    explicit Impl(PhysicsWorld2D& owner)
        : m_Owner(owner), m_World(b2Vec2(kDefaultGravity.x, kDefaultGravity.y)) {
        m_World.SetContactListener(this);
        m_Pending.reserve(kPendingTriggerCapacity);
        m_Hosts.reserve(kHostCapacity);
        m_Coasters.reserve(kCoasterCapacity);
        m_Starting.reserve(kCoasterCapacity);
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

    bool IsDrain(const b2Fixture* fixture) const {
        const Shape2D* shape = ShapeOf(const_cast<b2Fixture*>(fixture));
        return std::find(m_Drains.begin(), m_Drains.end(), shape) != m_Drains.end();
    }

    // The lowest and highest reach of a body's shapes (their boxes in the broad phase).
    static void Extent(b2Body* b, float& bottom, float& top, const Impl* skipDrains) {
        for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            if (skipDrains != nullptr && skipDrains->IsDrain(f)) continue;
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                const b2AABB& box = f->GetAABB(child);
                bottom = std::min(bottom, box.lowerBound.y);
                top = std::max(top, box.upperBound.y);
            }
        }
    }

    // Whether a body's boxes in the broad phase overlap a drain's.
    bool NearDrain(b2Body* b) const {
        for (const Shape2D* drain : m_Drains) {
            b2Body* host = drain->HostBody();
            if (host == nullptr || !host->IsEnabled()) continue;
            for (b2Fixture* d = host->GetFixtureList(); d != nullptr; d = d->GetNext()) {
                if (ShapeOf(d) != drain) continue;
                for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext())
                    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
                        for (int32 j = 0; j < d->GetShape()->GetChildCount(); ++j)
                            if (b2TestOverlap(f->GetAABB(i), d->GetAABB(j))) return true;
            }
        }
        return false;
    }

    // Copies the moving bodies' poses to their nodes, finds the world's floor, and sends the bodies
    // that fell below the floor of the step before on their own way.
    void CopyPosesAndFindCoasters() {
        const float floor = m_Floor;
        float lowest = kNoFloor;
        const float gravityY = m_World.GetGravity().y;
        for (b2Body* b = m_World.GetBodyList(); b != nullptr; b = b->GetNext()) {
            if (!b->IsEnabled()) continue;
            Body2D* body = b->GetType() == b2_dynamicBody
                               ? reinterpret_cast<Body2D*>(b->GetUserData().pointer)
                               : nullptr;
            const bool mayCoast =
                body != nullptr && body->CoastsBelow() > std::numeric_limits<float>::lowest();
            if (!mayCoast) {
                float top = 0;
                Extent(b, lowest, top, this);
            }
            if (body == nullptr) continue;
            body->CopyPoseToNode();
            if (!mayCoast || !b->IsAwake() || b->GetJointList() != nullptr || b->GetLinearVelocity().y > 0 ||
                gravityY * b->GetGravityScale() > 0)
                continue;
            float bottom = kNoFloor, top = std::numeric_limits<float>::lowest();
            Extent(b, bottom, top, nullptr);
            // One already at a drain is left to Box2D, which is about to hand it over.
            if (top < floor && top < body->CoastsBelow() && !NearDrain(b)) m_Starting.push_back(body);
        }
        m_Floor = lowest;
        for (Body2D* body : m_Starting) body->BeginCoasting();
        m_Starting.clear();
    }

    // One step of a body that touches nothing, as Box2D's island integrates it: gravity, damping,
    // the largest move a step allows, then the new pose.
    void AdvanceCoasters(float h) {
        if (m_Coasters.empty()) return;
        FrameDrains();
        const b2Vec2 gravity = m_World.GetGravity();
        for (std::size_t i = m_Coasters.size(); i-- > 0;) {
            Coaster& c = m_Coasters[i];
            b2Body* b = c.handle;
            b2Vec2 v = c.velocity;
            float w = c.spin;
            v += h * b->GetGravityScale() * gravity;
            v *= 1.0f / (1.0f + h * b->GetLinearDamping());
            w *= 1.0f / (1.0f + h * b->GetAngularDamping());
            const b2Vec2 translation = h * v;
            if (b2Dot(translation, translation) > b2_maxTranslationSquared)
                v *= b2_maxTranslation / translation.Length();
            const float rotation = h * w;
            if (rotation * rotation > b2_maxRotationSquared) w *= b2_maxRotation / b2Abs(rotation);
            c.centre += h * v;
            c.angle += h * w;
            c.velocity = v;
            c.spin = w;
            const b2Vec2 local = b->GetLocalCenter();
            const b2Vec2 origin =
                local.x == 0 && local.y == 0 ? c.centre : c.centre - b2Mul(b2Rot(c.angle), local);
            NodePose2D{origin, c.angle}.ApplyTo(c.body->Node());
            TouchDrains(c);
            // Rising, it may reach the world again.
            if (v.y > 0) c.body->EndCoasting();
        }
    }

    // The body's transform where its coasting has brought it.
    static b2Transform TransformOf(const Coaster& c) {
        b2Transform xf;
        xf.q.Set(c.angle);
        xf.p = c.centre - b2Mul(xf.q, c.handle->GetLocalCenter());
        return xf;
    }

    // Begins a trigger contact for each drain a coasting body has just come to overlap.
    void TouchDrains(Coaster& coaster) {
        const std::size_t drains = std::min(m_Drains.size(), kMostDrains);
        b2AABB reach;
        reach.lowerBound = coaster.centre - b2Vec2(coaster.reach, coaster.reach);
        reach.upperBound = coaster.centre + b2Vec2(coaster.reach, coaster.reach);
        for (std::size_t k = 0; k < drains; ++k) {
            const std::uint32_t bit = 1u << k;
            const b2AABB& frame = m_DrainFrames[k];
            const bool near = frame.lowerBound.x <= frame.upperBound.x && b2TestOverlap(reach, frame);
            if (!near) {
                coaster.drains &= ~bit;
                continue;
            }
            const bool touching = TouchesDrain(coaster, *m_Drains[k]);
            if (touching && (coaster.drains & bit) == 0)
                if (Shape2D* shape = ShapeOf(coaster.handle->GetFixtureList()))
                    m_Owner.QueueTriggerBegan(*shape, *m_Drains[k]);
            coaster.drains = touching ? coaster.drains | bit : coaster.drains & ~bit;
        }
    }

    bool TouchesDrain(const Coaster& coaster, Shape2D& drain) {
        b2ContactFilter* filter = m_World.GetContactManager().m_contactFilter;
        const b2Transform xf = TransformOf(coaster);
        for (b2Fixture* mine = coaster.handle->GetFixtureList(); mine != nullptr; mine = mine->GetNext()) {
            if (ShapeOf(mine) == nullptr) continue;
            b2AABB box;
            mine->GetShape()->ComputeAABB(&box, xf, 0);
            if (Overlaps(*mine, box, xf, drain, filter)) return true;
        }
        return false;
    }

    // Each drain's boxes in the broad phase, as one box (an empty one when it touches nothing), so
    // that most coasting bodies pass a drain at the cost of one box test.
    void FrameDrains() {
        const std::size_t drains = std::min(m_Drains.size(), kMostDrains);
        for (std::size_t k = 0; k < drains; ++k) {
            b2AABB frame;
            frame.lowerBound.Set(kNoFloor, kNoFloor);
            frame.upperBound.Set(-kNoFloor, -kNoFloor);
            const Shape2D& drain = *m_Drains[k];
            b2Body* host = drain.HostBody();
            if (host != nullptr && host->IsEnabled() && drain.IsActiveAndEnabled())
                for (b2Fixture* f = host->GetFixtureList(); f != nullptr; f = f->GetNext()) {
                    if (ShapeOf(f) != &drain) continue;
                    for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child)
                        frame.Combine(frame, f->GetAABB(child));
                }
            m_DrainFrames[k] = frame;
        }
    }

    static bool Overlaps(b2Fixture& mine, const b2AABB& box, const b2Transform& xf, Shape2D& drain,
                         b2ContactFilter* filter) {
        b2Body* host = drain.HostBody();
        if (host == nullptr || !host->IsEnabled() || !drain.IsActiveAndEnabled()) return false;
        for (b2Fixture* f = host->GetFixtureList(); f != nullptr; f = f->GetNext()) {
            if (ShapeOf(f) != &drain || (filter != nullptr && !filter->ShouldCollide(&mine, f))) continue;
            for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
                if (!b2TestOverlap(box, f->GetAABB(child))) continue;
                if (b2TestOverlap(mine.GetShape(), 0, f->GetShape(), child, xf, host->GetTransform()))
                    return true;
            }
        }
        return false;
    }

    PhysicsWorld2D& m_Owner;
    b2World m_World;
    std::vector<PendingTrigger> m_Pending;
    std::vector<Shape2D*> m_Hosts;
    std::vector<Shape2D*> m_Drains;
    std::array<b2AABB, kMostDrains> m_DrainFrames{};
    std::vector<Coaster> m_Coasters;
    std::vector<Body2D*> m_Starting;
    float m_Floor = std::numeric_limits<float>::lowest(); // none found yet: nothing coasts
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
    m_Impl->AdvanceCoasters(stepSeconds);
    m_Impl->CopyPosesAndFindCoasters();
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

void PhysicsWorld2D::AddDrain(Shape2D& shape) {
    auto& drains = m_Impl->m_Drains;
    if (std::find(drains.begin(), drains.end(), &shape) == drains.end()) drains.push_back(&shape);
}

void PhysicsWorld2D::RemoveDrain(Shape2D& shape) {
    auto& drains = m_Impl->m_Drains;
    const auto it = std::find(drains.begin(), drains.end(), &shape);
    if (it == drains.end()) return;
    // The bits of the drains after it move down one place with them.
    const auto k = static_cast<std::size_t>(it - drains.begin());
    drains.erase(it);
    if (k >= kMostDrains) return;
    const std::uint32_t below = (1u << k) - 1u;
    for (Impl::Coaster& c : m_Impl->m_Coasters) c.drains = (c.drains & below) | ((c.drains >> 1) & ~below);
}

float PhysicsWorld2D::Floor() const {
    return m_Impl->m_Floor;
}

std::size_t PhysicsWorld2D::CoastingCount() const {
    return m_Impl->m_Coasters.size();
}

void PhysicsWorld2D::AddCoaster(Body2D& body) {
    b2Body* b = body.Handle();
    // How far its shapes reach from the centre, so a turn never takes them beyond.
    float reach = 0;
    const b2Vec2 centre = b->GetWorldCenter();
    for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext())
        for (int32 child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, b->GetTransform(), child);
            const b2Vec2 far{std::max(box.upperBound.x - centre.x, centre.x - box.lowerBound.x),
                             std::max(box.upperBound.y - centre.y, centre.y - box.lowerBound.y)};
            reach = std::max(reach, far.Length());
        }
    body.SetCoastSlot(m_Impl->m_Coasters.size());
    m_Impl->m_Coasters.push_back(
        {&body, b, centre, b->GetAngle(), b->GetLinearVelocity(), b->GetAngularVelocity(), reach, 0});
}

void PhysicsWorld2D::RemoveCoaster(Body2D& body) {
    auto& coasters = m_Impl->m_Coasters;
    const std::size_t slot = body.CoastSlot();
    if (slot >= coasters.size() || coasters[slot].body != &body) return;
    // The Box2D body takes up the motion where coasting has brought it.
    const Impl::Coaster& c = coasters[slot];
    const b2Transform xf = Impl::TransformOf(c);
    c.handle->SetTransform(xf.p, c.angle);
    c.handle->SetLinearVelocity(c.velocity);
    c.handle->SetAngularVelocity(c.spin);
    coasters[slot] = coasters.back();
    coasters[slot].body->SetCoastSlot(slot);
    coasters.pop_back();
}

b2Vec2& PhysicsWorld2D::CoastingVelocity(const Body2D& body) {
    return m_Impl->m_Coasters[body.CoastSlot()].velocity;
}

float& PhysicsWorld2D::CoastingSpin(const Body2D& body) {
    return m_Impl->m_Coasters[body.CoastSlot()].spin;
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
