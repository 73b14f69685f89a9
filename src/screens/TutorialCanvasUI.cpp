/*
 * Shows the overlay when the next level is called for, and hides it when play starts or when the
 * new level carries a tutorial. LevelChange has to follow GoNextLevel, or the panel would be shown
 * again over the level's own hint.
 */
#include "screens/TutorialCanvasUI.h"

#include <vector>

#include "core/EventsManager.h"
#include "levels/Level.h"
#include "platform/scene/SceneNode.h"
#include "screens/DrawLineTutorial.h"
#include "screens/ShootingTutorial.h"

namespace brimful {

void TutorialCanvasUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.GameStarted(), &TutorialCanvasUI::OnGameStarted);
    Listen(bus.GoNextLevel(), &TutorialCanvasUI::OnGoNextLevel);
    Listen(bus.LevelChange(), &TutorialCanvasUI::OnLevelChange);
}

void TutorialCanvasUI::OnGameStarted() {
    m_Panel->SetActive(false);
}
void TutorialCanvasUI::OnGoNextLevel() {
    m_Panel->SetActive(true);
}

// The level switch comes after the overlay heard GoNextLevel (and with the first level at boot).
void TutorialCanvasUI::OnLevelChange(Level& level) {
    std::vector<DrawLineTutorial*> drawing;
    std::vector<ShootingTutorial*> shooting;
    // Only the level's own tree is searched. One tutorial of either kind is enough; with none, the
    // panel is left as it was.
    level.Node().GetComponentsInChildren(drawing);
    level.Node().GetComponentsInChildren(shooting);
    if (!drawing.empty() || !shooting.empty()) m_Panel->SetActive(false);
}

} // namespace brimful
