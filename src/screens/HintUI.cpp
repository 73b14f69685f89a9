/*
 * Sells a level's solution line by line and draws the bought ones as two-point ghosts. The number
 * of lines shown is kept in PlayerProgression rather than here, and the price, buttons, messages
 * and ghosts are worked out from it again on each Refresh. ShowHint stores the purchase and then
 * raises the coins event, which leads back to Refresh, so it never touches the display itself.
 */
#include "screens/HintUI.h"

#include <algorithm>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/Chapters.h"
#include "platform/Engine.h"
#include "platform/render/PolylineView.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"
#include "screens/HintBook.h"
#include "screens/SkipAndHintRules.h"

namespace brimful {

void HintUI::Describe(FieldVisitor& v) {
    v.Refs("m_Ghosts", m_Ghosts);
    v.Require("m_Ghosts", !m_Ghosts.empty(), "at least one ghost line");
    v.Visit("m_Buttons", m_Buttons);
    v.Refs("m_PriceTexts", m_PriceTexts);
    v.Refs("m_MessageTexts", m_MessageTexts);
    v.Operation("ShowHint", Delegate<void()>::Bind(this, &HintUI::ShowHint));
}

void HintUI::OnCreated() {
    // A book given through UseBook before creation is kept.
    if (m_Book == nullptr) m_Book = &HintBook::ForGame();
    m_Chapters = GetScene().FindComponent<Chapters>();
    for (PolylineView* ghost : m_Ghosts) ghost->Node().SetActive(false);
}

void HintUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.LevelNumberChange(), &HintUI::OnLevelNumberChange);
    Listen(bus.LevelWon(), &HintUI::OnLevelWon);
    Listen(bus.CoinsChanged(), &HintUI::Refresh);
    Listen(bus.LevelLost(), &HintUI::Refresh);
}

void HintUI::OnLevelNumberChange(int levelNumber, bool) {
    // Stored before Refresh, because the lines, the price and the free hint are all looked up by
    // this number.
    m_LevelNumber = levelNumber;
    Refresh();
}

int HintUI::LinesShown() const {
    if (m_LevelNumber < 1) return 0;
    const int lines = static_cast<int>(m_Book->LinesOf(m_LevelNumber).size());
    // The stored count may be larger than this book's list for the level. The clamp keeps Refresh
    // from indexing past the end of it.
    return std::clamp(
        PlayerProgression::Instance->GetNumbered(PlayerProgression::kLevelHintsPrefix, m_LevelNumber), 0,
        lines);
}

bool HintUI::FreeHintLeft() const {
    // The free hint is recorded by chapter, so using it on one level spends it for the chapter's
    // other levels too.
    const int chapter = SkipAndHintRules::ChapterOf(m_Chapters, m_LevelNumber);
    return PlayerProgression::Instance->GetChapterValue(PlayerProgression::kFreeHintUsedPrefix, chapter) == 0;
}

int HintUI::NextPrice() const {
    const int shown = LinesShown();
    // A level the book has no lines for also ends here, as 0 shown is already all of 0.
    if (m_LevelNumber < 1 || shown >= static_cast<int>(m_Book->LinesOf(m_LevelNumber).size())) return -1;
    return FreeHintLeft() ? 0 : SkipAndHintRules::HintPrice(m_LevelNumber, shown + 1);
}

bool HintUI::CanShowHint() const {
    const int price = NextPrice();
    return price >= 0 && price <= PlayerProgression::Instance->GetCoins();
}

void HintUI::ShowHint() {
    if (!CanShowHint()) return;
    // Read before anything is stored, since the free hint mark and the line count written below
    // both change what NextPrice returns.
    const int price = NextPrice();
    PlayerProgression& progression = *PlayerProgression::Instance;
    {
        // The coins and the line bought are kept together or not at all.
        SettingsStore::Group group(&GetEngine().Store());
        if (price == 0)
            progression.SetChapterValue(PlayerProgression::kFreeHintUsedPrefix,
                                        SkipAndHintRules::ChapterOf(m_Chapters, m_LevelNumber), 1);
        else
            progression.SubCoins(price);
        progression.SetNumbered(PlayerProgression::kLevelHintsPrefix, m_LevelNumber, LinesShown() + 1);
    }
    // The wallet shows the stored coins, and this panel refreshes on the same event.
    EventsManager::Instance->OnCoinsChanged();
}

void HintUI::OnLevelWon(int, int) {
    // The count is a stored one, so lines bought in an earlier attempt mark this win as well.
    if (LinesShown() > 0)
        PlayerProgression::Instance->SetNumbered(PlayerProgression::kLevelHintedWinPrefix, m_LevelNumber, 1);
}

void HintUI::Refresh() {
    const std::vector<HintBook::Line>& lines = m_Book->LinesOf(m_LevelNumber);
    const int shown = LinesShown();
    for (std::size_t i = 0; i < m_Ghosts.size(); ++i) {
        PolylineView& ghost = *m_Ghosts[i];
        // shown is at most the number of lines, so an active ghost has a line at its index; ghosts
        // beyond it are hidden, including those left from another level.
        const bool on = static_cast<int>(i) < shown;
        ghost.Node().SetActive(on);
        if (!on) continue;
        ghost.SetPositionCount(2);
        ghost.SetPosition(0, {lines[i].from.x, lines[i].from.y, 0});
        ghost.SetPosition(1, {lines[i].to.x, lines[i].to.y, 0});
    }
    const int price = NextPrice();
    const bool can = CanShowHint();
    for (SceneNode* button : m_Buttons) button->SetActive(can);
    // Two cases share the negative price: a level without any hints stays silent, and one whose
    // lines are all shown says so.
    if (price < 0)
        SetMessage(lines.empty() ? "" : "NO MORE HINTS");
    else if (!can)
        SetMessage(m_TextBuffer.Clear().Append("A HINT COSTS ").Append(price).Append(" COINS").View());
    else
        SetMessage("");
    // The cost message and the price share m_TextBuffer, so the price is built only after
    // SetMessage has passed the message on; clearing earlier would wipe it.
    if (price == 0)
        m_TextBuffer.Clear().Append("FREE HINT");
    else
        m_TextBuffer.Clear().Append("HINT ").Append(price);
    for (TextLabel* text : m_PriceTexts) text->SetText(m_TextBuffer.View());
}

void HintUI::SetMessage(std::string_view text) {
    for (TextLabel* label : m_MessageTexts) label->SetText(text);
}

} // namespace brimful
