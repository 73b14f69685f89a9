/*
 * Reads coins and stars from PlayerProgression into two labels, at first activation and again
 * whenever the coins event arrives. The game-started and go-next-level events only switch the
 * panel and do not touch the numbers.
 */
#include "screens/WalletUIPanel.h"

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"

namespace brimful {

void WalletUIPanel::Describe(FieldVisitor& v) {
    v.Ref("m_CoinsText", m_CoinsText);
    v.Ref("m_StarsText", m_StarsText);
    v.Visit("m_Panel", m_Panel);
}

void WalletUIPanel::OnFirstActivated() {
    RefreshWalletText();
}

void WalletUIPanel::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.CoinsChanged(), &WalletUIPanel::OnCoinsChanged);
    Listen(bus.GameStarted(), &WalletUIPanel::OnGameStarted);
    Listen(bus.GoNextLevel(), &WalletUIPanel::OnGoNextLevel);
}

void WalletUIPanel::OnCoinsChanged() {
    RefreshWalletText();
}
void WalletUIPanel::OnGameStarted() {
    m_Panel->SetActive(false);
}
void WalletUIPanel::OnGoNextLevel() {
    m_Panel->SetActive(true);
}

// Both labels are rewritten together, so the star count is also brought up to date by the coins
// event; stars have no event of their own here.
void WalletUIPanel::RefreshWalletText() {
    const PlayerProgression& progression = *PlayerProgression::Instance;
    m_CoinsText->SetText(m_TextBuffer.Clear().Append(progression.GetCoins()).View());
    m_StarsText->SetText(m_TextBuffer.Clear().Append(progression.GetStars()).View());
}

} // namespace brimful
