/*
 * Writes the "LEVEL n" label on each LevelChange event. The number comes from LevelsManager during
 * a replay and from the stored progress otherwise.
 */
#include "screens/LevelNumberUI.h"

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/LevelsManager.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TextLabel.h"

namespace brimful {

void LevelNumberUI::Describe(FieldVisitor& v) {
    v.Ref("m_Text", m_Text);
}

void LevelNumberUI::OnCreated() {
    m_LevelsManager = GetScene().FindComponent<LevelsManager>();
}

void LevelNumberUI::OnEnabled() {
    Listen(EventsManager::Instance->LevelChange(), &LevelNumberUI::OnLevelChange);
}

void LevelNumberUI::OnLevelChange(Level&) {
    // With no LevelsManager in the scene this counts as no replay, and the stored number is shown.
    // The event's Level is not used.
    const bool replay = m_LevelsManager && m_LevelsManager->IsReplay();
    const int number =
        replay ? m_LevelsManager->CurrentLevelNumber() : PlayerProgression::Instance->GetCurrentLevel();
    m_Text->SetText(m_TextBuffer.Clear().Append("LEVEL ").Append(number).View());
}

} // namespace brimful
