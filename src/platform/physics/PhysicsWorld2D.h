#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/Vec.h"
#include "platform/scene/SceneSystem.h"

class b2World;
class b2Body;
struct b2Vec2;

namespace brimful {

class Scene;
class Shape2D;
class Body2D;

// The scene's 2D physics world on Box2D. Each fixed step advances the world once, then delivers the
// trigger contacts that began during the step, in the order they began, to the components on both
// nodes (skipping nodes that were deactivated or recycled meanwhile).
//
// Bodies allowed to coast (Body2D::AllowCoastingBelow) that fall below every shape of the world
// other than the drains leave Box2D and fall on their own, step by step with the others; the
// drains (triggers such as a kill zone far below) still begin contacts with them.
class PhysicsWorld2D : public SceneSystem {
public:
    static constexpr Vec2 kDefaultGravity{0.0f, -12.0f};

    explicit PhysicsWorld2D(Scene& scene);
    ~PhysicsWorld2D() override;

    Vec2 Gravity() const;
    void SetGravity(Vec2 gravity);
    void FixedStep(float stepSeconds) override;
    // Only the Box2D step, for measuring the engine's own overhead against it.
    void StepWorldOnly(float stepSeconds);

    b2World& World();
    Scene& GetScene() const { return m_Scene; }

    // A trigger that coasting bodies still fall into; the shape stays one until removed.
    void AddDrain(Shape2D& shape);
    void RemoveDrain(Shape2D& shape);
    // The height below which nothing but the drains lies, as found after the last step.
    float Floor() const;
    std::size_t CoastingCount() const;

    // Used by shapes and bodies.
    void QueueTriggerBegan(Shape2D& a, Shape2D& b);
    void AddCoaster(Body2D& body);
    void RemoveCoaster(Body2D& body);
    // A coasting body's velocity and spin (radians a second), kept by the world while it coasts.
    b2Vec2& CoastingVelocity(const Body2D& body);
    float& CoastingSpin(const Body2D& body);
    void RegisterStaticHost(Shape2D& shape);
    void UnregisterStaticHost(Shape2D& shape);

private:
    struct Impl;
    Scene& m_Scene;
    std::unique_ptr<Impl> m_Impl;
};

} // namespace brimful
