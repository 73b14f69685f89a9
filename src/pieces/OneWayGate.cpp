/*
 * Lets balls through along the gate's up and turns back those that come against it. OnTriggerBegan
 * splits the ball's velocity and position along up and either counts a pass or calls Refuse, which
 * moves the ball out and reflects it. The recoil is kicked by a pass alone, and OnFrame carries it
 * on.
 */
#include "pieces/OneWayGate.h"

#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "pieces/HitFeedback.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/GameTime.h"

namespace brimful {

void OneWayGate::Describe(FieldVisitor& v) {
    v.Field("m_Bounce", m_Bounce).Range(0.0f, 1.0f);
    v.Visit("m_Chevrons", m_Chevrons);
    v.Ref("m_PassFeedback", m_PassFeedback);
    v.Ref("m_RefuseFeedback", m_RefuseFeedback);
    v.Operation("LevelReset", Delegate<void()>::Bind(this, &OneWayGate::LevelReset));
}

void OneWayGate::OnCreated() {
    m_Recoil.Rest(m_Chevrons);
    // Looked up once and kept for HalfDepth, which gives 0 if the node has no shape.
    m_Area = Node().GetComponent<Shape2D>();
}

float OneWayGate::HalfDepth() const {
    if (m_Area == nullptr) return 0;
    return m_Area->m_Size.y * Node().WorldScale().y * 0.5f;
}

void OneWayGate::OnTriggerBegan(Shape2D& other) {
    if (!other.Node().CompareTag("Ball")) return;
    Ball* ball = BallsManager::Instance->GetBallByTransform(other.Node());
    if (ball == nullptr) return;
    const Vec3 up3 = Node().Up();
    const Vec2 up{up3.x, up3.y};
    const Vec2 v = ball->Rb2D().Velocity();
    const float across = Vec2::Dot(v, up);
    const Vec3 at = other.Node().WorldPosition(), centre = Node().WorldPosition();
    // Signed distance from the gate's middle, positive on the side the arrows point to.
    const float side = (at.x - centre.x) * up.x + (at.y - centre.y) * up.y;
    // Moving along the arrows, or already beyond the gate's middle on the far side: it passes.
    if (across >= 0 || side < 0) {
        ++m_Passed;
        m_Recoil.Kick({0, kChevronPush, 0}, kChevronSeconds);
        if (m_PassFeedback) m_PassFeedback->Play(other.Node().WorldPosition());
        return;
    }
    Refuse(*ball, other, up, across, side);
}

void OneWayGate::Refuse(Ball& ball, Shape2D& shape, Vec2 up, float across, float side) {
    ++m_Refused;
    SceneNode& node = shape.Node();
    const Vec3 at = node.WorldPosition();
    const float radius = shape.m_Radius * node.WorldScale().x;
    // Back on the side it came from, wherever in the gate's depth the step found it, so a slow ball
    // cannot sink through between two contacts.
    const float clear = HalfDepth() + radius + kClearance;
    // Reached only with side at 0 or more, so the push always goes up the arrows. A ball already
    // clear of the gate keeps its place.
    if (side < clear) {
        const float by = clear - side;
        node.SetWorldPosition({at.x + up.x * by, at.y + up.y * by, at.z});
    }
    const Vec2 v = ball.Rb2D().Velocity();
    // across is negative here, so taking it away once stops the ball and the bounce share sends it
    // back. With up (0, 1) and a bounce of 0.5, (3, -4) becomes (3, 2); the speed along the gate
    // is kept.
    ball.Rb2D().SetVelocity(v - up * (across * (1.0f + m_Bounce)));
    // The position is read again, so the feedback plays where the ball was moved to.
    if (m_RefuseFeedback) m_RefuseFeedback->Play(node.WorldPosition());
}

void OneWayGate::OnFrame() {
    m_Recoil.Step(Time().DeltaTime());
}

void OneWayGate::LevelReset() {
    m_Recoil.Reset();
    m_Passed = 0;
    m_Refused = 0;
}

} // namespace brimful
