/*
 * Hands each touching node tagged Ball to the virtual DestroyBall, which raises a destroy event
 * through EventsManager instead of removing the ball itself.
 */
#include "pieces/BallDestroyer.h"

#include "core/EventsManager.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void BallDestroyer::OnTriggerBegan(Shape2D& other) {
    if (other.Node().CompareTag("Ball")) DestroyBall(other);
}

void BallDestroyer::DestroyBall(Shape2D& ball) {
    EventsManager::Instance->OnDestroyBall(ball.Node());
}

} // namespace brimful
