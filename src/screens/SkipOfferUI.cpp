/*
 * Counts the losses of the level in play and, once there are enough, offers to pass it for coins
 * or for the chapter's free skip. A level number change says which level the later events are
 * about. A loss raises the stored count and then redraws the offer; the button's press checks
 * offer and price again, pays, marks the level and sends the game on. Counts and marks are kept
 * through PlayerProgression, not here.
 */
#include "screens/SkipOfferUI.h"

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/Chapters.h"
#include "levels/LevelsManager.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"
#include "screens/LostUIPanel.h"
#include "screens/SkipAndHintRules.h"

namespace brimful {

void SkipOfferUI::Describe(FieldVisitor& v) {
    v.Visit("m_Button", m_Button);
    v.Ref("m_PriceText", m_PriceText);
    v.Ref("m_MessageText", m_MessageText);
    v.Ref("m_LostPanel", m_LostPanel);
    v.Operation("SkipLevel", Delegate<void()>::Bind(this, &SkipOfferUI::SkipLevel));
}

// Either search may find nothing: without a LevelsManager no skip is offered, and without Chapters
// every level falls in chapter 1, which leaves one free skip in all.
void SkipOfferUI::OnCreated() {
    m_LevelsManager = GetScene().FindComponent<LevelsManager>();
    m_Chapters = GetScene().FindComponent<Chapters>();
    m_Button->SetActive(false);
}

void SkipOfferUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.LevelNumberChange(), &SkipOfferUI::OnLevelNumberChange);
    Listen(bus.LevelLost(), &SkipOfferUI::OnLevelLost);
    Listen(bus.LevelWon(), &SkipOfferUI::OnLevelWon);
}

void SkipOfferUI::OnLevelNumberChange(int levelNumber, bool isReplay) {
    m_LevelNumber = levelNumber;
    m_IsReplay = isReplay;
}

// With 20 levels, level 19 can be offered and level 20 cannot.
bool SkipOfferUI::IsOffered() const {
    if (m_IsReplay || m_LevelNumber < 1 || m_LevelsManager == nullptr) return false;
    // The last level closes the campaign: it has to be won.
    if (m_LevelNumber >= m_LevelsManager->LevelCount()) return false;
    return PlayerProgression::Instance->GetNumbered(PlayerProgression::kLevelLossesPrefix, m_LevelNumber) >=
           SkipAndHintRules::kLossesBeforeSkip;
}

// Offer and SkipLevel read 0 as the free skip. A paid skip cannot be mistaken for it, since
// SkipPrice is at least one price step.
int SkipOfferUI::Price() const {
    const int chapter = SkipAndHintRules::ChapterOf(m_Chapters, m_LevelNumber);
    if (PlayerProgression::Instance->GetChapterValue(PlayerProgression::kFreeSkipUsedPrefix, chapter) == 0)
        return 0;
    return SkipAndHintRules::SkipPrice(m_LevelNumber);
}

// The count is stored before Offer reads it, so the third loss itself brings the offer: 2 becomes
// 3, and IsOffered sees 3. Losses in a replay are counted too, though no skip is offered there.
void SkipOfferUI::OnLevelLost() {
    if (m_LevelNumber > 0) {
        PlayerProgression& progression = *PlayerProgression::Instance;
        progression.SetNumbered(
            PlayerProgression::kLevelLossesPrefix, m_LevelNumber,
            PlayerProgression::WrappingAdd(
                progression.GetNumbered(PlayerProgression::kLevelLossesPrefix, m_LevelNumber), 1));
    }
    Offer();
}

void SkipOfferUI::Offer() {
    // Removes the refusal a failed press may have left from an earlier loss.
    m_MessageText->SetText("");
    const bool offered = IsOffered();
    m_Button->SetActive(offered);
    if (!offered) return;
    const int price = Price();
    if (price == 0)
        m_PriceText->SetText("FREE SKIP");
    else
        m_PriceText->SetText(m_TextBuffer.Clear().Append("SKIP ").Append(price).View());
}

// Only the skipped mark is cleared, and only written when it was set; the loss count stays.
void SkipOfferUI::OnLevelWon(int, int) {
    // Won at last: no longer skipped.
    if (m_LevelNumber > 0 &&
        PlayerProgression::Instance->GetNumbered(PlayerProgression::kLevelSkippedPrefix, m_LevelNumber) != 0)
        PlayerProgression::Instance->SetNumbered(PlayerProgression::kLevelSkippedPrefix, m_LevelNumber, 0);
}

void SkipOfferUI::SkipLevel() {
    if (!IsOffered()) return;
    PlayerProgression& progression = *PlayerProgression::Instance;
    // Read once, before the free skip is marked as used: asked again after that, Price would give
    // the paid price.
    const int price = Price();
    if (price > progression.GetCoins()) {
        m_MessageText->SetText(
            m_TextBuffer.Clear().Append("A SKIP COSTS ").Append(price).Append(" COINS").View());
        return;
    }
    {
        // The coins, the mark and the level moved on are kept together or not at all.
        SettingsStore::Group group(&GetEngine().Store());
        if (price == 0)
            progression.SetChapterValue(PlayerProgression::kFreeSkipUsedPrefix,
                                        SkipAndHintRules::ChapterOf(m_Chapters, m_LevelNumber), 1);
        else
            progression.SubCoins(price);
        progression.SetNumbered(PlayerProgression::kLevelSkippedPrefix, m_LevelNumber, 1);
        progression.AdvanceCurrentLevel();
    }
    // The group has ended by here, so listeners of the events below run outside it.
    m_Button->SetActive(false);
    m_LostPanel->Close();
    EventsManager::Instance->OnCoinsChanged();
    // The road of a win's continue: the level of the stored number comes, lines go, the wallet returns.
    EventsManager::Instance->OnGoNextLevel();
}

} // namespace brimful
