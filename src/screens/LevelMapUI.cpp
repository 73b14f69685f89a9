/*
 * Splits chapters of levels into pages and fills one fixed set of tiles with the page on view.
 * Open stops game time, picks the current level's page and calls ShowPage, which NextPage and
 * PreviousPage call again after moving m_Page. Pages count from 0 across the chapters in order;
 * LevelsOnPage turns a page into its levels and PageOf a level into its page. Close gives back the
 * time scale that Open saved.
 */
#include "screens/LevelMapUI.h"

#include <algorithm>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/Chapters.h"
#include "levels/LevelsManager.h"
#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "screens/LevelTile.h"
#include "screens/PauseUIPanel.h"

namespace brimful {

void LevelMapUI::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Refs("m_Tiles", m_Tiles);
    v.Require("m_Tiles", !m_Tiles.empty(), "at least one tile");
    v.Ref("m_PageText", m_PageText);
    v.Ref("m_LockedText", m_LockedText);
    v.Ref("m_Chapters", m_Chapters);
    v.Ref("m_ChapterText", m_ChapterText);
    v.Ref("m_ChapterNameText", m_ChapterNameText);
    v.Operation("Open", Delegate<void()>::Bind(this, &LevelMapUI::Open));
    v.Operation("Close", Delegate<void()>::Bind(this, &LevelMapUI::Close));
    v.Operation("NextPage", Delegate<void()>::Bind(this, &LevelMapUI::NextPage));
    v.Operation("PreviousPage", Delegate<void()>::Bind(this, &LevelMapUI::PreviousPage));
}

void LevelMapUI::OnCreated() {
    m_Panel->SetActive(false);
    // Both lookups may come back null: Open then does nothing without a manager, and PlayLevel
    // leaves out the resume without a pause panel.
    m_LevelsManager = GetScene().FindComponent<LevelsManager>();
    m_Pause = GetScene().FindComponent<PauseUIPanel>();
}

int LevelMapUI::PagesOf(int chapter) const {
    const int perPage = static_cast<int>(m_Tiles.size());
    const int levels = m_Chapters->LastLevel(chapter) - m_Chapters->FirstLevel(chapter) + 1;
    // Rounds up: 25 levels on 20 tiles give (25 + 19) / 20 = 2 pages. The division needs at least
    // one tile, which Describe requires and Open checks.
    return std::max(1, (levels + perPage - 1) / perPage);
}

int LevelMapUI::PageCount() const {
    int pages = 0;
    for (int chapter = 1; chapter <= m_Chapters->Count(); ++chapter) pages += PagesOf(chapter);
    return std::max(1, pages);
}

LevelMapUI::PageLevels LevelMapUI::LevelsOnPage(int page) const {
    const int perPage = static_cast<int>(m_Tiles.size());
    for (int chapter = 1; chapter <= m_Chapters->Count(); ++chapter) {
        const int pages = PagesOf(chapter);
        // Here page counts from the start of this chapter, since the pages of earlier chapters
        // have been taken off. With chapters of 2 and 3 pages, page 3 becomes page 1 of chapter 2.
        if (page < pages) {
            const int first = m_Chapters->FirstLevel(chapter) + page * perPage;
            return {chapter, first, std::min(m_Chapters->LastLevel(chapter), first + perPage - 1)};
        }
        page -= pages;
    }
    // Past the last page the default range runs from 1 to 0 and so is empty: ShowPage hides every
    // tile and leaves the chapter texts as they were.
    return {};
}

int LevelMapUI::PageOf(int levelNumber) const {
    const int chapter = std::max(1, m_Chapters->ChapterOf(levelNumber));
    int page = 0;
    for (int before = 1; before < chapter; ++before) page += PagesOf(before);
    const int intoChapter = std::max(0, levelNumber - m_Chapters->FirstLevel(chapter));
    // In a chapter of 30 levels starting at level 1, level 23 is 22 levels in, so with 20 tiles it
    // lands on the chapter's second page. The limits put a level outside the chapter on its first
    // or last page.
    return page + std::min(intoChapter / static_cast<int>(m_Tiles.size()), PagesOf(chapter) - 1);
}

void LevelMapUI::Open() {
    if (m_LevelsManager == nullptr || m_Tiles.empty()) return;
    // A second Open while the map is up must not save the scale again: it would save 0, and Close
    // would leave the game stopped.
    if (!m_IsOpen) {
        m_IsOpen = true;
        GameTime& time = GetEngine().Time();
        m_TimeScaleBeforeOpen = time.TimeScale();
        time.SetTimeScale(0);
    }
    m_Page = PageOf(m_LevelsManager->LevelNumberFor(PlayerProgression::Instance->GetCurrentLevel()));
    m_Panel->SetActive(true);
    ShowPage();
}

void LevelMapUI::Close() {
    if (!m_IsOpen) return;
    m_IsOpen = false;
    // Puts back the saved scale, not 1, so a game already stopped when the map opened stays
    // stopped.
    GetEngine().Time().SetTimeScale(m_TimeScaleBeforeOpen);
    m_Panel->SetActive(false);
}

void LevelMapUI::NextPage() {
    if (m_Page + 1 >= PageCount()) return;
    ++m_Page;
    ShowPage();
}

void LevelMapUI::PreviousPage() {
    if (m_Page == 0) return;
    --m_Page;
    ShowPage();
}

void LevelMapUI::ShowPage() {
    m_LockedText->SetText("");
    const PlayerProgression& progression = *PlayerProgression::Instance;
    const int stored = progression.GetCurrentLevel();
    const int count = m_LevelsManager->LevelCount();
    const int current = m_LevelsManager->LevelNumberFor(stored);
    // Past the last level every level has been played once: none stays locked.
    const int reached = stored > count ? count : stored;
    const PageLevels shown = LevelsOnPage(m_Page);
    for (std::size_t i = 0; i < m_Tiles.size(); ++i) {
        LevelTile& tile = *m_Tiles[i];
        const int number = shown.m_FirstLevel + static_cast<int>(i);
        // A chapter's last page can have tiles left over, and a chapter may run past the levels
        // the manager has; such tiles are hidden.
        const bool onPage = number <= shown.m_LastLevel && number <= count;
        tile.Node().SetActive(onPage);
        if (!onPage) continue;
        // Solved is what remains for a level that is neither the current one nor above the reached
        // number.
        LevelTile::State state = LevelTile::State::Solved;
        if (number == current)
            state = LevelTile::State::Current;
        else if (number > reached)
            state = LevelTile::State::Locked;
        // The -1 keeps a level not yet won apart from one won with a best score of 0.
        const int bestScore = progression.HasWonLevel(number) ? progression.GetLevelBestScore(number) : -1;
        tile.Show(number, state, progression.GetLevelBestStars(number), bestScore);
    }
    if (shown.m_Chapter > 0) {
        m_ChapterText->SetText(m_TextBuffer.Clear().Append("CHAPTER ").Append(shown.m_Chapter).View());
        m_ChapterNameText->SetText(m_Chapters->Name(shown.m_Chapter));
    }
    if (m_PageText)
        m_PageText->SetText(m_TextBuffer.Clear().Append(m_Page + 1).Append("/").Append(PageCount()).View());
}

// Levels open one after the other: the one before it has to be won first.
void LevelMapUI::ExplainLocked(int levelNumber) {
    m_LockedText->SetText(m_TextBuffer.Clear()
                              .Append("LEVEL ")
                              .Append(levelNumber)
                              .Append(" OPENS AFTER LEVEL ")
                              .Append(levelNumber - 1)
                              .View());
}

void LevelMapUI::PlayLevel(int levelNumber) {
    // Close has to come before Resume: it writes back the time scale saved when the map opened,
    // and run last it would overwrite a scale set by Resume.
    Close();
    if (m_Pause) m_Pause->Resume();
    m_LevelsManager->RequestLevel(levelNumber);
    // The same road as the win panel's continue: the level switches, lines go, the wallet returns.
    EventsManager::Instance->OnGoNextLevel();
}

} // namespace brimful
