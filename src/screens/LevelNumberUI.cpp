/*
 * Writes the name of the level in play into a label on each LevelChange event. AppendPlayedLevel
 * builds that name from the manager and the stored level number; it is static and takes the
 * buffer, so other screens can use it without this component.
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

// Past the last level the levels come round again: a repeated one says which level it is.
TextBuffer& LevelNumberUI::AppendPlayedLevel(TextBuffer& text, const LevelsManager* levels) {
    const bool replay = levels && levels->IsReplay();
    const int stored = PlayerProgression::Instance->GetCurrentLevel();
    // A replay is ruled out first, so it reads LEVEL even past the end. With 50 levels, a stored
    // 53 and level 3 in play, the text is "REPEAT 3". Without a manager the stored number is used.
    const bool repeat = levels && !replay && stored > levels->LevelCount();
    if (repeat) return text.Append("REPEAT ").Append(levels->CurrentLevelNumber());
    return text.Append("LEVEL ").Append(replay ? levels->CurrentLevelNumber() : stored);
}

void LevelNumberUI::OnLevelChange(Level&) {
    m_Text->SetText(AppendPlayedLevel(m_TextBuffer.Clear(), m_LevelsManager).View());
}

} // namespace brimful
