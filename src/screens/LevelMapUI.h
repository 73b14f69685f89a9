#pragma once

#include <vector>

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class Chapters;
class LevelsManager;
class LevelTile;
class PauseUIPanel;
class TextLabel;

// The level map: every level as a tile, a page of tiles at a time, with the best stars and score
// won on it. Each chapter opens a page of its own under its heading and name; a chapter of more
// levels than a page holds goes on over the pages after it. Levels up to the stored level number
// are open (the current one marked), later ones locked until the player reaches them; once every
// level has been played, all are open. Game time stands still while the map is up.
class LevelMapUI : public Component {
    BRIMFUL_COMPONENT(LevelMapUI)
public:
    SceneNode* m_Panel = nullptr;      // hidden while the map is shut
    std::vector<LevelTile*> m_Tiles;   // one page of tiles, in level order
    TextLabel* m_PageText = nullptr;   // "page/pages"
    TextLabel* m_LockedText = nullptr; // why a locked tile that was pressed is locked
    Chapters* m_Chapters = nullptr;
    TextLabel* m_ChapterText = nullptr;     // "CHAPTER 2", over the page's tiles
    TextLabel* m_ChapterNameText = nullptr; // the chapter's name, in the band under it

    void Describe(FieldVisitor& v) override;
    // Bound to the map buttons (between levels and on the pause panel); opens at the current level's page.
    void Open();
    // Bound to the map's close button.
    void Close();
    void NextPage();
    void PreviousPage();
    // Called by a tile: shuts the map (and a pause under it) and switches to that level.
    void PlayLevel(int levelNumber);
    // Called by a locked tile: says which level opens it.
    void ExplainLocked(int levelNumber);

    bool IsOpen() const { return m_IsOpen; }
    int Page() const { return m_Page; }
    int PageCount() const;
    // The levels one page shows: a run of one chapter's levels, at most a page of tiles.
    struct PageLevels {
        int m_Chapter = 0;
        int m_FirstLevel = 1;
        int m_LastLevel = 0;
    };
    PageLevels LevelsOnPage(int page) const;
    // The page (from 0) that shows the level of this number.
    int PageOf(int levelNumber) const;

protected:
    void OnCreated() override;

private:
    void ShowPage();
    // The pages one chapter takes: one per page of tiles its levels fill, at least one.
    int PagesOf(int chapter) const;

    LevelsManager* m_LevelsManager = nullptr;
    PauseUIPanel* m_Pause = nullptr;
    TextBuffer m_TextBuffer;
    float m_TimeScaleBeforeOpen = 1;
    int m_Page = 0;
    bool m_IsOpen = false;
};

} // namespace brimful
