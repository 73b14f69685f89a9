/*
 * Hands a ball back to the object pool when its shape enters the trigger; nodes without the "Ball"
 * tag are ignored.
 */
#include "cannons/BallsTriggerDespawner.h"

#include "platform/physics/Shape2D.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"

namespace brimful {

void BallsTriggerDespawner::OnTriggerBegan(Shape2D& other) {
    SceneNode& node = other.Node();
    if (!node.CompareTag("Ball")) return;
    GetScene().Get<ObjectPool>().Despawn(node);
}

} // namespace brimful
