#include "pieces/Saw.h"

#include "pieces/HitFeedback.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void Saw::Describe(FieldVisitor& v) {
    v.Ref("m_HitFeedback", m_HitFeedback);
}

void Saw::DestroyBall(Shape2D& ball) {
    // The cut is where the ball was before it vanished.
    const Vec3 at = ball.Node().WorldPosition();
    BallDestroyer::DestroyBall(ball);
    if (m_HitFeedback) m_HitFeedback->Play(at);
}

} // namespace brimful
