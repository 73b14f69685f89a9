/*
 * Hides the score panel until the game starts and then leaves it up, while each score change
 * rewrites the text whether or not the panel shows.
 */
#include "screens/ScoreUIPanel.h"

#include "core/EventsManager.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"

namespace brimful {

void ScoreUIPanel::Describe(FieldVisitor& v) {
    v.Ref("m_ScoreText", m_ScoreText);
    v.Visit("m_Panel", m_Panel);
}

void ScoreUIPanel::OnCreated() {
    m_Panel->SetActive(false);
}

void ScoreUIPanel::OnEnabled() {
    Listen(EventsManager::Instance->GameStarted(), &ScoreUIPanel::OnGameStarted);
    Listen(EventsManager::Instance->ScoreChanged(), &ScoreUIPanel::RefreshText);
}

void ScoreUIPanel::OnGameStarted() {
    m_Panel->SetActive(true);
}

void ScoreUIPanel::RefreshText(int score) {
    // The buffer is kept between calls, so it is cleared before the new number goes in.
    m_ScoreText->SetText(m_TextBuffer.Clear().Append(score).View());
}

} // namespace brimful
