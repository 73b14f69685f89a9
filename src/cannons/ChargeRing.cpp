/*
 * Reads a PressToShoot each frame and shows its charge as a ring at the press point. The ring goes
 * when the press fires, strays or ends, since IsCharging is then false.
 */
#include "cannons/ChargeRing.h"

#include "cannons/PressToShoot.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void ChargeRing::Describe(FieldVisitor& v) {
    v.Ref("m_Press", m_Press);
    v.Visit("m_Ring", m_Ring);
    v.Visit("m_Fill", m_Fill);
    v.Visit("m_ShowAfter", m_ShowAfter);
    v.Visit("m_Depth", m_Depth);
}

bool ChargeRing::IsShown() const {
    return m_Ring != nullptr && m_Ring->ActiveSelf();
}

void ChargeRing::OnFirstActivated() {
    if (m_Ring) m_Ring->SetActive(false);
}

void ChargeRing::OnFrame() {
    if (m_Press == nullptr || m_Ring == nullptr) return;
    const bool show = m_Press->IsCharging() && m_Press->HeldSeconds() >= m_ShowAfter;
    if (!show) {
        if (m_Ring->ActiveSelf()) m_Ring->SetActive(false);
        return;
    }
    const Vec2 at = m_Press->PressPoint();
    m_Ring->SetWorldPosition({at.x, at.y, m_Depth});
    if (m_Fill) {
        // With a hold of 0.3 seconds, the ring first appears at about 0.08 / 0.3 = 0.27 of its
        // fill.
        const float charge = m_Press->Charge();
        m_Fill->SetLocalScale({charge, charge, 1});
    }
    // Switched on last, so the ring does not appear with the place and fill of the press before.
    if (!m_Ring->ActiveSelf()) m_Ring->SetActive(true);
}

} // namespace brimful
