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

// Past the last level the levels come round again: a repeated one says which level it is.
void LevelNumberUI::OnLevelChange(Level&) {
    const bool replay = m_LevelsManager && m_LevelsManager->IsReplay();
    const int stored = PlayerProgression::Instance->GetCurrentLevel();
    const bool repeat = m_LevelsManager && !replay && stored > m_LevelsManager->LevelCount();
    m_TextBuffer.Clear();
    if (repeat)
        m_TextBuffer.Append("REPEAT ").Append(m_LevelsManager->CurrentLevelNumber());
    else
        m_TextBuffer.Append("LEVEL ").Append(replay ? m_LevelsManager->CurrentLevelNumber() : stored);
    m_Text->SetText(m_TextBuffer.View());
}

} // namespace brimful
