/*
 * Shifts a node off a stored rest position and brings it back on a countdown; Rest comes first,
 * since the other methods place the node relative to what it stored.
 */
#include "pieces/PieceRecoil.h"

#include "platform/scene/SceneNode.h"

namespace brimful {

void PieceRecoil::Rest(SceneNode* part) {
    m_Part = part;
    if (m_Part) m_RestPosition = m_Part->LocalPosition();
    m_Left = 0;
}

void PieceRecoil::Kick(Vec3 offset, float seconds) {
    m_Offset = offset;
    // Keeps m_Left above zero, or Step would return early and leave the part displaced.
    m_Seconds = seconds > 0 ? seconds : 1e-3f;
    m_Left = m_Seconds;
    if (m_Part) m_Part->SetLocalPosition(m_RestPosition + m_Offset);
}

void PieceRecoil::Step(float deltaSeconds) {
    if (m_Left <= 0) return;
    m_Left = m_Left > deltaSeconds ? m_Left - deltaSeconds : 0;
    const float share = m_Left / m_Seconds;
    // Eased out: fast at first, settling softly.
    if (m_Part) m_Part->SetLocalPosition(m_RestPosition + m_Offset * (share * share));
}

void PieceRecoil::Reset() {
    m_Left = 0;
    if (m_Part) m_Part->SetLocalPosition(m_RestPosition);
}

} // namespace brimful
