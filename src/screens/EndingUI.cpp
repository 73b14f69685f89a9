#include "screens/EndingUI.h"

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/LevelsManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"

namespace brimful {

void EndingUI::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Ref("m_RunText", m_RunText);
    v.Ref("m_ScoreText", m_ScoreText);
    v.Operation("Close", Delegate<void()>::Bind(this, &EndingUI::Close));
}

void EndingUI::OnCreated() {
    m_Panel->SetActive(false);
    m_LevelsManager = GetScene().FindComponent<LevelsManager>();
}

void EndingUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.LevelWon(), &EndingUI::OnLevelWon);
    Listen(bus.GoNextLevel(), &EndingUI::OnGoNextLevel);
}

// Heard before the game manager advances the stored number: it still names the level just won,
// which is the last one only on the first time through.
void EndingUI::OnLevelWon(int, int) {
    if (m_LevelsManager == nullptr || m_LevelsManager->IsReplay()) return;
    if (PlayerProgression::Instance->GetCurrentLevel() == m_LevelsManager->LevelCount())
        m_ShowOnContinue = true;
}

void EndingUI::OnGoNextLevel() {
    if (!m_ShowOnContinue) return;
    m_ShowOnContinue = false;
    DescribeRun();
    m_Panel->SetActive(true);
}

void EndingUI::DescribeRun() {
    const PlayerProgression& progression = *PlayerProgression::Instance;
    const int levels = m_LevelsManager ? m_LevelsManager->LevelCount() : 0;
    int stars = 0;
    for (int n = 1; n <= levels; ++n) stars += progression.GetLevelBestStars(n);
    m_RunText->SetText(m_TextBuffer.Clear()
                           .Append(levels)
                           .Append(" LEVELS, ")
                           .Append(stars)
                           .Append(" OF ")
                           .Append(3 * levels)
                           .Append(" STARS")
                           .View());
    m_ScoreText->SetText(m_TextBuffer.Clear().Append("BEST SCORE ").Append(progression.GetMaxScore()).View());
}

void EndingUI::Close() {
    m_Panel->SetActive(false);
}

} // namespace brimful
