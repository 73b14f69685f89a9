#pragma once

#include <memory>

#include "platform/Vec.h"
#include "platform/scene/SceneSystem.h"

class b2World;
class b2Joint;

namespace brimful {

class Scene;
class Body3D;

// The planar world of ragdoll figures, apart from the balls' world. Each fixed step, parts that
// are kinematic follow their nodes (the animation poses them), the world steps, and nodes of the
// dynamic parts take their bodies' poses.
class RagdollWorld : public SceneSystem {
public:
    static constexpr Vec2 kDefaultGravity{0.0f, -12.0f};

    explicit RagdollWorld(Scene& scene);
    ~RagdollWorld() override;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    void FixedStep(float stepSeconds) override;
    b2World& World();

    // Used by the parts, in the order they are made (parents before their children).
    void AddPart(Body3D& part);
    void RemovePart(Body3D& part);

private:
    struct Impl;
    void JointLost(b2Joint& joint);
    std::unique_ptr<Impl> m_Impl;
};

} // namespace brimful
