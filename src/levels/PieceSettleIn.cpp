/*
 * Drops an entering level's pieces into place one after another by changing their display poses.
 * OnLevelChange collects the poses, OnFrame advances the clock and Apply derives each pose from
 * it. A filled m_Pieces means the entrance is running; Complete empties it at the end, on a touch,
 * on disabling and before the next level.
 */
#include "levels/PieceSettleIn.h"

#include <algorithm>

#include "core/EventsManager.h"
#include "core/ReducedMotion.h"
#include "levels/Level.h"
#include "levels/MotionCurves.h"
#include "platform/render/DisplayPose.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/GameTime.h"

namespace brimful {

PieceSettleIn::PieceSettleIn() {
    m_Pieces.reserve(kPiecesRoom);
}

void PieceSettleIn::Describe(FieldVisitor& v) {
    v.Field("m_PieceSeconds", m_PieceSeconds).Range(0.05f, 1.0f);
    v.Field("m_Stagger", m_Stagger).Range(0.0f, 0.5f);
    v.Field("m_TotalSeconds", m_TotalSeconds).Range(0.05f, 2.0f);
    // A shorter total would make the stagger in StaggerFor negative.
    v.Require("m_TotalSeconds", m_TotalSeconds >= m_PieceSeconds,
              "at least one piece's drop (m_PieceSeconds)");
    v.Field("m_DropHeight", m_DropHeight).Range(0.0f, 20.0f);
    v.Field("m_StartScale", m_StartScale).Range(0.0f, 1.0f);
}

void PieceSettleIn::OnEnabled() {
    Listen(EventsManager::Instance->LevelChange(), &PieceSettleIn::OnLevelChange);
    Listen(EventsManager::Instance->InputBegan(), &PieceSettleIn::OnInputBegan);
}

void PieceSettleIn::OnDisabled() {
    Complete();
}

float PieceSettleIn::StaggerFor(std::size_t pieces) const {
    if (pieces < 2) return 0;
    // Shrinks the gap when many pieces must fit the total. With a stagger of 0.05, 0.3 s per piece
    // and 0.6 s in all, 4 pieces keep 0.05, but 11 pieces get 0.3 / 10 = 0.03.
    return std::min(m_Stagger, (m_TotalSeconds - m_PieceSeconds) / static_cast<float>(pieces - 1));
}

float PieceSettleIn::Length() const {
    // size() is unsigned, so size() - 1 would wrap to a huge number for an empty list.
    if (m_Pieces.empty()) return 0;
    return m_CurrentStagger * static_cast<float>(m_Pieces.size() - 1) + m_PieceSeconds;
}

void PieceSettleIn::OnLevelChange(Level& level) {
    Complete();
    if (++m_Switches == 1 || level.m_LevelObjectsParent == nullptr) return;
    // The list stays empty, which keeps OnFrame idle for this level.
    if (ReducedMotion::IsOn()) return;
    for (SceneNode* piece : level.m_LevelObjectsParent->Children())
        if (piece->ActiveSelf()) m_Pieces.push_back(&DisplayPose::On(*piece));
    m_CurrentStagger = StaggerFor(m_Pieces.size());
    m_Elapsed = 0;
    // Poses the pieces at once, so they do not wait in their final place for the next OnFrame.
    // With no active pieces Length is 0 and this completes immediately.
    Apply();
}

void PieceSettleIn::OnInputBegan(Vec3 /*position*/) {
    Complete();
}

void PieceSettleIn::OnFrame() {
    if (m_Pieces.empty()) return;
    m_Elapsed += Time().UnscaledDeltaTime();
    Apply();
}

void PieceSettleIn::Apply() {
    if (m_Elapsed >= Length()) {
        Complete();
        return;
    }
    for (std::size_t i = 0; i < m_Pieces.size(); ++i) {
        const float start = m_CurrentStagger * static_cast<float>(i);
        // A piece whose turn has not come is held at 0, a landed one at 1. With a stagger of 0.03
        // and 0.3 s per piece, piece 10 starts at 0.3 s and is at t = 0.5 at 0.45 s.
        const float t = std::clamp((m_Elapsed - start) / m_PieceSeconds, 0.0f, 1.0f);
        const float drop = 1 - MotionCurves::EaseOutBack(t); // dips just below its place, then rests
        const float grown = m_StartScale + (1 - m_StartScale) * MotionCurves::EaseOutCubic(t);
        const float shown = std::min(1.0f, t * 3); // not drawn before its turn, fully drawn soon after
        m_Pieces[i]->Set({0, drop * m_DropHeight, 0}, grown, shown);
    }
}

void PieceSettleIn::Complete() {
    for (DisplayPose* pose : m_Pieces) pose->Clear();
    m_Pieces.clear();
}

} // namespace brimful
