#include "screens/HintUI.h"

#include <algorithm>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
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
    v.Refs("m_PriceTexts", m_PriceTexts);
    v.Ref("m_MessageText", m_MessageText);
    v.Operation("ShowHint", Delegate<void()>::Bind(this, &HintUI::ShowHint));
}

void HintUI::OnCreated() {
    if (m_Book == nullptr) m_Book = &HintBook::Shipped();
    for (PolylineView* ghost : m_Ghosts) ghost->Node().SetActive(false);
}

void HintUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.LevelNumberChange(), &HintUI::OnLevelNumberChange);
    Listen(bus.LevelWon(), &HintUI::OnLevelWon);
    Listen(bus.CoinsChanged(), &HintUI::Refresh);
}

void HintUI::OnLevelNumberChange(int levelNumber, bool) {
    m_LevelNumber = levelNumber;
    if (m_MessageText) m_MessageText->SetText("");
    Refresh();
}

int HintUI::LinesShown() const {
    if (m_LevelNumber < 1) return 0;
    const int lines = static_cast<int>(m_Book->LinesOf(m_LevelNumber).size());
    return std::clamp(PlayerProgression::Instance->GetNumbered(PlayerProgression::kLevelHintsPrefix, m_LevelNumber),
                      0, lines);
}

bool HintUI::FreeHintLeft() const {
    const int chapter = SkipAndHintRules::ChapterOf(m_LevelNumber);
    return PlayerProgression::Instance->GetNumbered(PlayerProgression::kFreeHintUsedPrefix, chapter) == 0;
}

int HintUI::NextPrice() const {
    const int shown = LinesShown();
    if (m_LevelNumber < 1 || shown >= static_cast<int>(m_Book->LinesOf(m_LevelNumber).size())) return -1;
    return FreeHintLeft() ? 0 : SkipAndHintRules::HintPrice(m_LevelNumber, shown + 1);
}

void HintUI::ShowHint() {
    const int price = NextPrice();
    if (price < 0) return;
    PlayerProgression& progression = *PlayerProgression::Instance;
    if (price > progression.GetCoins()) {
        if (m_MessageText)
            m_MessageText->SetText(m_TextBuffer.Clear().Append("A HINT COSTS ").Append(price).Append(" COINS").View());
        return;
    }
    {
        // The coins and the line bought are kept together or not at all.
        SettingsStore::Group group(&GetEngine().Store());
        if (price == 0)
            progression.SetNumbered(PlayerProgression::kFreeHintUsedPrefix,
                                    SkipAndHintRules::ChapterOf(m_LevelNumber), 1);
        else
            progression.SubCoins(price);
        progression.SetNumbered(PlayerProgression::kLevelHintsPrefix, m_LevelNumber, LinesShown() + 1);
    }
    if (m_MessageText) m_MessageText->SetText("");
    // The wallet shows the stored coins, and this panel refreshes on the same event.
    EventsManager::Instance->OnCoinsChanged();
}

void HintUI::OnLevelWon(int, int) {
    if (LinesShown() > 0)
        PlayerProgression::Instance->SetNumbered(PlayerProgression::kLevelHintedWinPrefix, m_LevelNumber, 1);
}

void HintUI::Refresh() {
    const std::vector<HintBook::Line>& lines =
        m_Book->LinesOf(m_LevelNumber);
    const int shown = LinesShown();
    for (std::size_t i = 0; i < m_Ghosts.size(); ++i) {
        PolylineView& ghost = *m_Ghosts[i];
        const bool on = static_cast<int>(i) < shown;
        ghost.Node().SetActive(on);
        if (!on) continue;
        ghost.SetPositionCount(2);
        ghost.SetPosition(0, {lines[i].from.x, lines[i].from.y, 0});
        ghost.SetPosition(1, {lines[i].to.x, lines[i].to.y, 0});
    }
    const int price = NextPrice();
    m_TextBuffer.Clear();
    if (price < 0)
        m_TextBuffer.Append(lines.empty() ? "NO HINTS" : "NO MORE HINTS");
    else if (price == 0)
        m_TextBuffer.Append("FREE HINT");
    else
        m_TextBuffer.Append("HINT ").Append(price);
    for (TextLabel* text : m_PriceTexts) text->SetText(m_TextBuffer.View());
}

} // namespace brimful
