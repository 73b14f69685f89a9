/*
 * Counts the lines drawn in an attempt and, when the level is won, compares the count with the
 * level's par. A level change or a restart resets the count, each drawn line adds one, and the win
 * turns it into the label, the stored mark, the coins and the first-par celebration. OnWinSecured
 * hides both nodes, so it has to run before OnLevelWon, or it would hide the result just shown.
 */
#include "screens/ParUI.h"

#include "core/EventsManager.h"
#include "core/GameManager.h"
#include "core/PlayerProgression.h"
#include "levels/ParTable.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "screens/SkipAndHintRules.h"

namespace brimful {

int ParUI::Bonus(int levelNumber) {
    // The half is rounded up to a multiple of kPriceStep. With a step of 10, a reward of 50 gives
    // 25, then (25 + 9) / 10 * 10 = 30.
    const int half = GameManager::CoinsReward(levelNumber) / 2;
    return (half + SkipAndHintRules::kPriceStep - 1) / SkipAndHintRules::kPriceStep *
           SkipAndHintRules::kPriceStep;
}

void ParUI::Describe(FieldVisitor& v) {
    v.Visit("m_ParNode", m_ParNode);
    v.Ref("m_ParText", m_ParText);
    v.Visit("m_FirstParNode", m_FirstParNode);
}

void ParUI::OnCreated() {
    // A table given through UseTable before creation is kept.
    if (m_Table == nullptr) m_Table = &ParTable::ForGame();
    m_ParNode->SetActive(false);
    m_FirstParNode->SetActive(false);
}

void ParUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.LevelNumberChange(), &ParUI::OnLevelNumberChange);
    Listen(bus.LevelRestart(), &ParUI::OnAttemptBegins);
    Listen(bus.LineDrawed(), &ParUI::OnLineDrawed);
    Listen(bus.WinSecured(), &ParUI::OnWinSecured);
    Listen(bus.LevelWon(), &ParUI::OnLevelWon);
}

void ParUI::OnLevelNumberChange(int levelNumber, bool isReplay) {
    m_LevelNumber = levelNumber;
    m_IsReplay = isReplay;
    OnAttemptBegins();
}

// Every line of the attempt counts, also one taken back with undo: it may have steered balls.
void ParUI::OnAttemptBegins() {
    m_LinesDrawn = 0;
}

void ParUI::OnLineDrawed() {
    ++m_LinesDrawn;
}

void ParUI::OnWinSecured() {
    m_ParNode->SetActive(false);
    m_FirstParNode->SetActive(false);
}

void ParUI::OnLevelWon(int, int) {
    PlayerProgression& progression = *PlayerProgression::Instance;
    const int par = m_LevelNumber > 0 ? m_Table->ParOf(m_LevelNumber) : 0;
    const bool hinted = progression.GetNumbered(PlayerProgression::kLevelHintsPrefix, m_LevelNumber) > 0;
    // A par of 0 stands for none and can't be met. With a par of 2, two lines meet it and three do
    // not.
    m_MetPar = par > 0 && m_LinesDrawn <= par && !hinted;
    m_ParNode->SetActive(m_MetPar);
    m_FirstParNode->SetActive(false);
    if (!m_MetPar) return;
    progression.SetNumbered(PlayerProgression::kLevelParMetPrefix, m_LevelNumber, 1);
    // A replay within par still gets the stored mark above, but its label reads +0 and no coins
    // are added.
    const int bonus = m_IsReplay ? 0 : Bonus(m_LevelNumber);
    m_ParText->SetText(m_TextBuffer.Clear().Append("PAR ").Append(par).Append("  +").Append(bonus).View());
    if (bonus > 0) {
        progression.AddCoins(bonus);
        // Sent after the coins are added, so that listeners read the new balance.
        EventsManager::Instance->OnCoinsChanged();
    }
    if (!progression.HasFlag(PlayerProgression::kFirstParCelebratedKey)) {
        progression.SetFlag(PlayerProgression::kFirstParCelebratedKey);
        m_FirstParNode->SetActive(true);
    }
}

} // namespace brimful
