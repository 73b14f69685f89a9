/*
 * Keeps the node's shape registered as a physics drain while enabled, and returns whatever tagged
 * Ball enters it to the object pool.
 */
#include "cannons/BallsTriggerDespawner.h"

#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"

namespace brimful {

void BallsTriggerDespawner::OnEnabled() {
    m_Drain = Node().GetComponent<Shape2D>();
    if (m_Drain != nullptr) GetScene().Get<PhysicsWorld2D>().AddDrain(*m_Drain);
}

void BallsTriggerDespawner::OnDisabled() {
    // OnEnabled leaves m_Drain null on a node without a shape, so there is nothing to take back.
    if (m_Drain != nullptr) GetScene().Get<PhysicsWorld2D>().RemoveDrain(*m_Drain);
    m_Drain = nullptr;
}

void BallsTriggerDespawner::OnTriggerBegan(Shape2D& other) {
    SceneNode& node = other.Node();
    if (!node.CompareTag("Ball")) return;
    GetScene().Get<ObjectPool>().Despawn(node);
}

} // namespace brimful
