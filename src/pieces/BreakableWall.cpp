/*
 * Counts down as balls are destroyed and switches its parts off at zero. A trigger passes through
 * the base class's tag check and comes back to the DestroyBall override here, which calls the base
 * to raise the event and then updates count, label and effects. The count starts from
 * m_BallsToDestroy on creation and again in LevelReset, which also switches the parts back on.
 */
#include "pieces/BreakableWall.h"

#include "pieces/HitFeedback.h"
#include "platform/physics/Shape2D.h"
#include "platform/render/MeshView.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"

namespace brimful {

void BreakableWall::Describe(FieldVisitor& v) {
    v.Field("m_BallsToDestroy", m_BallsToDestroy).AtLeast(1);
    v.Visit("m_Size", m_Size);
    v.Ref("m_BallsRemainingText", m_BallsRemainingText);
    v.Ref("m_MeshView", m_MeshView);
    v.Visit("m_ComponentsParent", m_ComponentsParent);
    v.Ref("m_HighlightFx", m_HighlightFx);
    v.Ref("m_HitFeedback", m_HitFeedback);
    v.Ref("m_BreakFeedback", m_BreakFeedback);
    v.Operation("LevelReset", Delegate<void()>::Bind(this, &BreakableWall::LevelReset));
    v.Operation("SetSize", Delegate<void()>::Bind(this, &BreakableWall::SetSize));
}

void BreakableWall::OnCreated() {
    m_BallsRemaining = m_BallsToDestroy;
    SetText();
}

void BreakableWall::OnTriggerBegan(Shape2D& other) {
    // A trigger area on the wall's own node stays on while the wall is broken; a broken wall
    // touches no balls.
    if (m_ComponentsParent && !m_ComponentsParent->ActiveInHierarchy()) return;
    BallDestroyer::OnTriggerBegan(other);
}

void BreakableWall::DestroyBall(Shape2D& ball) {
    // Read before the destroy event goes out, since handling it may move or recycle the ball, and
    // the hit burst needs the place of the hit.
    const Vec3 at = ball.Node().WorldPosition();
    BallDestroyer::DestroyBall(ball);
    --m_BallsRemaining;
    SetText();
    if (m_HighlightFx) m_HighlightFx->HitFlash();
    // With m_BallsToDestroy at 3 the label runs -3, -2, -1, -0; the third ball takes this branch
    // and plays the break feedback in place of the hit feedback.
    if (m_BallsRemaining == 0) {
        DisableBallDestroyer();
        if (m_BreakFeedback) m_BreakFeedback->PlayAll();
    } else if (m_HitFeedback) {
        m_HitFeedback->Play(at);
    }
}

void BreakableWall::SetText() {
    m_TextBuffer.Clear().Append("-").Append(m_BallsRemaining);
    if (m_BallsRemainingText) m_BallsRemainingText->SetText(m_TextBuffer.View());
}

void BreakableWall::LevelReset() {
    if (m_ComponentsParent) m_ComponentsParent->SetActive(true);
    m_BallsRemaining = m_BallsToDestroy;
    SetText();
}

void BreakableWall::SetSize() {
    if (m_MeshView == nullptr) return;
    SceneNode& node = m_MeshView->Node();
    // Depth keeps its present scale; only width and height come from m_Size.
    node.SetLocalScale({m_Size.x, m_Size.y, node.LocalScale().z});
}

void BreakableWall::DisableBallDestroyer() {
    if (m_ComponentsParent) m_ComponentsParent->SetActive(false);
}

} // namespace brimful
