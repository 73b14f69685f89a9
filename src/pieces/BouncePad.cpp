/*
 * Throws a ball off the pad's face when it enters the trigger, by rewriting its velocity in one
 * step. The same contact counts the throw, kicks the plate's recoil and plays the feedback at the
 * ball. OnFrame then carries the recoil on until the plate has settled.
 */
#include "pieces/BouncePad.h"

#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "pieces/HitFeedback.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/GameTime.h"

namespace brimful {

void BouncePad::Describe(FieldVisitor& v) {
    v.Field("m_LaunchSpeed", m_LaunchSpeed).Range(kLeastSpeed, kMostSpeed);
    v.Field("m_KeepAlong", m_KeepAlong).Range(0.0f, 1.0f);
    v.Visit("m_Plate", m_Plate);
    v.Ref("m_HitFeedback", m_HitFeedback);
    v.Operation("LevelReset", Delegate<void()>::Bind(this, &BouncePad::LevelReset));
}

void BouncePad::OnCreated() {
    m_Recoil.Rest(m_Plate);
}

void BouncePad::OnTriggerBegan(Shape2D& other) {
    if (!other.Node().CompareTag("Ball")) return;
    Ball* ball = BallsManager::Instance->GetBallByTransform(other.Node());
    if (ball == nullptr) return;
    const Vec3 up3 = Node().Up();
    const Vec2 up{up3.x, up3.y};
    const Vec2 v = ball->Rb2D().Velocity();
    const float across = Vec2::Dot(v, up);
    const Vec2 along = v - up * across;
    // The speed across the face is replaced, not added to. With up (0, 1) and the default
    // settings, a ball at (4, -6) leaves at (2, 12).
    ball->Rb2D().SetVelocity(along * m_KeepAlong + up * m_LaunchSpeed);
    ++m_Throws;
    m_Recoil.Kick({0, -kPlateSink, 0}, kPlateSeconds);
    if (m_HitFeedback) m_HitFeedback->Play(other.Node().WorldPosition());
}

void BouncePad::OnFrame() {
    m_Recoil.Step(Time().DeltaTime());
}

void BouncePad::LevelReset() {
    m_Recoil.Reset();
    m_Throws = 0;
}

} // namespace brimful
