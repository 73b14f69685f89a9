/*
 * Moves a ball's node to the exit and turns its velocity along the exit's up. m_Carried is the
 * state the methods share: OnTriggerBegan lists a node before moving it and ignores one already
 * listed. The despawn event takes a single node off, LevelReset all of them.
 */
#include "pieces/Portal.h"

#include <algorithm>

#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "core/EventsManager.h"
#include "pieces/HitFeedback.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

namespace {
constexpr std::size_t kCarriedRoom = 64;
} // namespace

Portal::Portal() {
    m_Carried.reserve(kCarriedRoom);
}

void Portal::Describe(FieldVisitor& v) {
    v.Visit("m_Exit", m_Exit);
    v.Field("m_ExitGap", m_ExitGap).Range(0.05f, kMostExitGap);
    v.Field("m_LeastExitSpeed", m_LeastExitSpeed).Range(0.0f, kMostExitSpeed);
    v.Ref("m_EnterFeedback", m_EnterFeedback);
    v.Ref("m_ExitFeedback", m_ExitFeedback);
    v.Operation("LevelReset", Delegate<void()>::Bind(this, &Portal::LevelReset));
}

void Portal::OnEnabled() {
    Listen(EventsManager::Instance->BallDespawned(), &Portal::OnBallDespawned);
}

void Portal::OnTriggerBegan(Shape2D& other) {
    SceneNode& node = other.Node();
    if (!node.CompareTag("Ball") || m_Exit == nullptr) return;
    if (std::find(m_Carried.begin(), m_Carried.end(), &node) != m_Carried.end()) return;
    Ball* ball = BallsManager::Instance->GetBallByTransform(node);
    if (ball == nullptr) return;
    m_Carried.push_back(&node);
    // Played before the move, while the node still stands at the entrance.
    if (m_EnterFeedback) m_EnterFeedback->Play(node.WorldPosition());
    const Vec2 v = ball->Rb2D().Velocity();
    // With the default least speed of 1, a ball entering at 0.4 leaves at 1 and one entering at 6
    // leaves at 6.
    const float speed = std::max(v.Length(), m_LeastExitSpeed);
    const Vec3 up = m_Exit->Up();
    const Vec3 out = m_Exit->WorldPosition() + Vec3{up.x, up.y, 0} * m_ExitGap;
    node.SetWorldPosition({out.x, out.y, node.WorldPosition().z});
    ball->Rb2D().SetVelocity(Vec2{up.x, up.y} * speed);
    if (m_ExitFeedback) m_ExitFeedback->Play(out);
}

void Portal::OnBallDespawned(SceneNode& node) {
    auto it = std::find(m_Carried.begin(), m_Carried.end(), &node);
    // Nodes are matched by address, so one used again for a later ball would be ignored if it
    // stayed listed.
    if (it != m_Carried.end()) m_Carried.erase(it);
}

void Portal::LevelReset() {
    m_Carried.clear();
}

} // namespace brimful
