/*
 * Puts the saw at its first marker, stretches the rail to the markers' distance in x, and after a
 * random delay of at most one second starts an endless tween along x. The rail is optional, while
 * the saw and both markers have to be set before the first activation.
 */
#include "pieces/MovingSaw.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/TweenRunner.h"

namespace brimful {

namespace {
constexpr float kMaxStartDelay = 1.0f;
}

void MovingSaw::Describe(FieldVisitor& v) {
    v.Visit("m_SawTransform", m_SawTransform);
    v.Visit("m_PlaneLineTransform", m_PlaneLineTransform);
    v.Field("m_Speed", m_Speed).Above(0);
    v.Visit("m_FromTransform", m_FromTransform);
    v.Visit("m_ToTransform", m_ToTransform);
    v.Operation("CreateSequence", Delegate<void()>::Bind(this, &MovingSaw::CreateSequence));
}

void MovingSaw::OnFirstActivated() {
    m_SawTransform->SetLocalPosition(m_FromTransform->LocalPosition());
    if (m_PlaneLineTransform) {
        const Vec3 scale = m_PlaneLineTransform->LocalScale();
        const float span = std::fabs(m_FromTransform->WorldPosition().x - m_ToTransform->WorldPosition().x);
        // Markers at world x -2 and 3 span 5, so a rail 10 long gets an x scale of 0.5; its y and
        // z scales are kept.
        m_PlaneLineTransform->SetLocalScale({span / kRailLength, scale.y, scale.z});
    }
    InvokeLater("CreateSequence", GetEngine().GetRandom().Range(0.0f, kMaxStartDelay));
}

void MovingSaw::CreateSequence() {
    const float seconds =
        Vec3::Distance(m_FromTransform->LocalPosition(), m_ToTransform->LocalPosition()) * m_Speed;
    // Markers at one position leave nothing to travel: the saw stays at its marker.
    if (!(seconds > 0)) return;
    m_Sequence = &GetScene().Get<TweenRunner>().CreateSequence();
    m_Sequence->AppendLocalMoveX(*m_SawTransform, m_ToTransform->LocalPosition().x, seconds)
        .SetEase(Ease::Linear);
    // Yoyo plays alternate passes backwards, so seconds covers one way and a round trip takes
    // twice that.
    m_Sequence->SetLoops(-1, LoopType::Yoyo);
}

} // namespace brimful
