/*
 * Steps ragdoll parts in a Box2D world of their own. Each step has every part connect to its
 * parent and follow its node, then steps Box2D and lets the parts write their poses back. The part
 * list keeps the order of adding and holds plain pointers, so a part has to be removed before it
 * is destroyed. When Box2D frees a hinge along with a body, the destruction listener passes the
 * news to the child part.
 */
#include "platform/physics/RagdollWorld.h"

#include <algorithm>
#include <vector>

#include <box2d/box2d.h>

#include "platform/physics/Body3D.h"

namespace brimful {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr std::size_t kPartCapacity = 64;
} // namespace

struct RagdollWorld::Impl : b2DestructionListener {
    explicit Impl(RagdollWorld& owner)
        : m_Owner(owner), m_World(b2Vec2(kDefaultGravity.x, kDefaultGravity.y)) {
        m_World.SetDestructionListener(this);
        m_Parts.reserve(kPartCapacity);
    }

    // Box2D frees the hinges of a part that goes away; the child parts must forget theirs.
    void SayGoodbye(b2Joint* joint) override { m_Owner.JointLost(*joint); }
    void SayGoodbye(b2Fixture*) override {}

    RagdollWorld& m_Owner;
    b2World m_World;
    std::vector<Body3D*> m_Parts;
};

RagdollWorld::RagdollWorld(Scene&) : m_Impl(std::make_unique<Impl>(*this)) {}

RagdollWorld::~RagdollWorld() = default;

Vec2 RagdollWorld::Gravity() const {
    const b2Vec2 g = m_Impl->m_World.GetGravity();
    return {g.x, g.y};
}

void RagdollWorld::SetGravity(Vec2 gravity) {
    m_Impl->m_World.SetGravity(b2Vec2(gravity.x, gravity.y));
}

void RagdollWorld::FixedStep(float stepSeconds) {
    // By index: a node moved by a part may make or remove parts.
    auto& parts = m_Impl->m_Parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        parts[i]->ConnectToParent();
        parts[i]->FollowNode(stepSeconds);
    }
    m_Impl->m_World.Step(stepSeconds, kVelocityIterations, kPositionIterations);
    // Parents are added before their children, so a child node is placed after the node it hangs
    // from has its new pose.
    for (std::size_t i = 0; i < parts.size(); ++i) parts[i]->CopyPoseToNode();
}

b2World& RagdollWorld::World() {
    return m_Impl->m_World;
}

void RagdollWorld::AddPart(Body3D& part) {
    auto& parts = m_Impl->m_Parts;
    if (std::find(parts.begin(), parts.end(), &part) == parts.end()) parts.push_back(&part);
}

void RagdollWorld::RemovePart(Body3D& part) {
    auto& parts = m_Impl->m_Parts;
    parts.erase(std::remove(parts.begin(), parts.end(), &part), parts.end());
}

void RagdollWorld::JointLost(b2Joint& joint) {
    // The hinge's user data holds the child part; a joint without it is ignored.
    if (auto* child = reinterpret_cast<Body3D*>(joint.GetUserData().pointer)) child->OnJointLost();
}

} // namespace brimful
