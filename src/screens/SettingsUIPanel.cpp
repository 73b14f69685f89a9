/*
 * Hides the settings panel when play starts and brings it back when the player goes on to the next
 * level. Sliding the bar is separate: it goes through animator triggers and leaves the panel's
 * active state alone.
 */
#include "screens/SettingsUIPanel.h"

#include "core/EventsManager.h"
#include "platform/anim/StateAnimator.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void SettingsUIPanel::Describe(FieldVisitor& v) {
    v.Ref("m_Animator", m_Animator);
    v.Visit("m_Panel", m_Panel);
    v.Visit("m_IsBarHid", m_IsBarHid);
    v.Operation("InteractWithBar", Delegate<void()>::Bind(this, &SettingsUIPanel::InteractWithBar));
}

void SettingsUIPanel::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.GameStarted(), &SettingsUIPanel::OnGameStarted);
    Listen(bus.GoNextLevel(), &SettingsUIPanel::OnGoNextLevel);
}

void SettingsUIPanel::OnGameStarted() {
    m_Panel->SetActive(false);
}
void SettingsUIPanel::OnGoNextLevel() {
    m_Panel->SetActive(true);
}

void SettingsUIPanel::InteractWithBar() {
    // The trigger is chosen before the flag flips: while m_IsBarHid is true a press sends "Show",
    // and the next press sends "Hide".
    m_Animator->SetTrigger(m_IsBarHid ? "Show" : "Hide");
    m_IsBarHid = !m_IsBarHid;
}

} // namespace brimful
