/*
 * Decides at the first level change it hears whether to show the title, and hides it at the tap,
 * when play starts or at a later level change. It shows only if the level is no replay, the stored
 * level is 1 and that level has not been started; Play and OnGameStarted both see that the start
 * is recorded.
 */
#include "screens/TitleUI.h"

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/LevelsManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "screens/BannerPop.h"

namespace brimful {

void TitleUI::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Ref("m_Name", m_Name);
    v.Operation("Play", Delegate<void()>::Bind(this, &TitleUI::Play));
}

bool TitleUI::IsShown() const {
    return m_Panel->ActiveSelf();
}

void TitleUI::OnCreated() {
    m_Panel->SetActive(false);
    m_LevelsManager = GetScene().FindComponent<LevelsManager>();
}

void TitleUI::OnEnabled() {
    Listen(EventsManager::Instance->LevelChange(), &TitleUI::OnLevelChange);
    Listen(EventsManager::Instance->GameStarted(), &TitleUI::OnGameStarted);
}

void TitleUI::OnLevelChange(Level&) {
    if (m_Decided) {
        m_Panel->SetActive(false); // another level: the title has had its moment
        return;
    }
    // Set before the checks, so a first level that does not qualify uses up the chance as well,
    // and a later return to level 1 brings no title.
    m_Decided = true;
    const PlayerProgression& progression = *PlayerProgression::Instance;
    const bool replay = m_LevelsManager != nullptr && m_LevelsManager->IsReplay();
    if (replay || progression.GetCurrentLevel() != 1 || progression.HasStartedFirstLevel()) return;
    m_Panel->SetActive(true);
    if (m_Name) m_Name->Show();
}

void TitleUI::Play() {
    PlayerProgression::Instance->MarkFirstLevelStarted();
    m_Panel->SetActive(false);
}

// Level 1 started without the title's tap (a save from before the title, a tutorial's start) is
// started all the same.
void TitleUI::OnGameStarted() {
    PlayerProgression& progression = *PlayerProgression::Instance;
    // After a tap the mark is already set, so it is not written twice; past level 1 only the panel
    // is hidden.
    if (progression.GetCurrentLevel() == 1 && !progression.HasStartedFirstLevel())
        progression.MarkFirstLevelStarted();
    m_Panel->SetActive(false);
}

} // namespace brimful
