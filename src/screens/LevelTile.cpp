/*
 * Draws one level's tile and passes a press on to the map. Show keeps the number and state, sets
 * the texts, stars and colours, and on its first run makes the help mark that ShowHelpMark then
 * fills from the stored progression. Press acts on what the last Show kept, so one tile can stand
 * for a different level on each page.
 */
#include "screens/LevelTile.h"

#include "core/PlayerProgression.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "screens/LevelMapUI.h"

namespace brimful {

void LevelTile::Describe(FieldVisitor& v) {
    v.Ref("m_NumberText", m_NumberText);
    v.Ref("m_ScoreText", m_ScoreText);
    v.Refs("m_Stars", m_Stars);
    v.Ref("m_Background", m_Background);
    v.Visit("m_LockMark", m_LockMark);
    v.Ref("m_Map", m_Map);
    v.Visit("m_LockedColor", m_LockedColor);
    v.Visit("m_CurrentColor", m_CurrentColor);
    v.Visit("m_SolvedColor", m_SolvedColor);
    v.Visit("m_StarWonColor", m_StarWonColor);
    v.Visit("m_StarMissedColor", m_StarMissedColor);
    v.Visit("m_ParMarkColor", m_ParMarkColor);
    v.Visit("m_HintMarkColor", m_HintMarkColor);
    v.Visit("m_SkipMarkColor", m_SkipMarkColor);
    v.Operation("Press", Delegate<void()>::Bind(this, &LevelTile::Press));
}

// Each tile makes its mark on first showing, from the one style the content keeps: twenty copies
// of it in the game scene would weigh more than the rest of the help together.
void LevelTile::MakeHelpMark() {
    // Set before the lookups, so a scene without the style is searched once and not at each Show.
    // m_HelpMarkText then stays null and ShowHelpMark returns at once.
    m_HelpMarkMade = true;
    const SceneNode* styleNode = GetScene().FindPath(kHelpMarkStylePath);
    const UiElement* styleElement = styleNode ? styleNode->GetComponent<UiElement>() : nullptr;
    const TextLabel* styleText = styleNode ? styleNode->GetComponent<TextLabel>() : nullptr;
    if (styleElement == nullptr || styleText == nullptr) return;
    SceneNode& mark = GetScene().CreateNode("HelpMark", &Node());
    mark.SetLayer(SceneNode::kUiLayer);
    UiElement& element = mark.AddComponent<UiElement>();
    element.m_Rect = styleElement->m_Rect;
    element.m_Order = styleElement->m_Order;
    // Keeps the mark from taking presses meant for the tile it lies on.
    element.m_RaycastTarget = false;
    TextLabel& text = mark.AddComponent<TextLabel>();
    text.m_FontSize = styleText->m_FontSize;
    text.m_Color = styleText->m_Color;
    text.m_WorldSpace = false;
    text.m_Alignment = styleText->m_Alignment;
    m_HelpMarkText = &text;
}

void LevelTile::Show(int levelNumber, State state, int bestStars, int bestScore) {
    m_LevelNumber = levelNumber;
    m_State = state;
    m_NumberText->SetText(m_TextBuffer.Clear().Append(levelNumber).View());
    const bool locked = state == State::Locked;
    // A score of 0 is shown, as it can be a real best score; a locked tile shows none, whatever is
    // passed in.
    if (locked || bestScore < 0)
        m_ScoreText->SetText("");
    else
        m_ScoreText->SetText(m_TextBuffer.Clear().Append(bestScore).View());
    // With 2 best stars out of 3, indexes 0 and 1 take the won colour and index 2 the missed one.
    // On a locked tile all take the missed colour.
    for (std::size_t i = 0; i < m_Stars.size(); ++i)
        m_Stars[i]->m_Color = static_cast<int>(i) < bestStars && !locked ? m_StarWonColor : m_StarMissedColor;
    m_Background->m_Color = locked ? m_LockedColor : state == State::Current ? m_CurrentColor : m_SolvedColor;
    if (m_LockMark) m_LockMark->SetActive(locked);
    if (!m_HelpMarkMade) MakeHelpMark();
    ShowHelpMark(locked);
}

// A skipped level still to be won says so first; a win within par outranks one with a hint.
void LevelTile::ShowHelpMark(bool locked) {
    if (m_HelpMarkText == nullptr) return;
    const PlayerProgression& progression = *PlayerProgression::Instance;
    // True when a number other than 0 is stored under the prefix for this tile's level. It reads
    // m_LevelNumber, so Show has to set that before it calls here.
    const auto marked = [&](std::string_view prefix) {
        return !locked && progression.GetNumbered(prefix, m_LevelNumber) != 0;
    };
    if (marked(PlayerProgression::kLevelSkippedPrefix)) {
        m_HelpMarkText->SetText("SKIP");
        m_HelpMarkText->m_Color = m_SkipMarkColor;
    } else if (marked(PlayerProgression::kLevelParMetPrefix)) {
        m_HelpMarkText->SetText("PAR");
        m_HelpMarkText->m_Color = m_ParMarkColor;
    } else if (marked(PlayerProgression::kLevelHintedWinPrefix)) {
        m_HelpMarkText->SetText("HINT");
        m_HelpMarkText->m_Color = m_HintMarkColor;
    } else {
        // The tile is used again from page to page, so the mark of the level it showed before has
        // to be cleared.
        m_HelpMarkText->SetText("");
    }
}

void LevelTile::Press() {
    if (m_Map == nullptr) return;
    if (m_State == State::Locked)
        m_Map->ExplainLocked(m_LevelNumber);
    else
        m_Map->PlayLevel(m_LevelNumber);
}

} // namespace brimful
