#pragma once

#include <vector>

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class LevelMapUI;
class TextLabel;
class UiImage;

// One level on the level map: its number, the best stars and score won on it, and whether it is the
// current level, solved or still locked. A press on a level that is not locked asks the map to play it;
// a press on a locked one asks the map to say what opens it.
class LevelTile : public Component {
    BRIMFUL_COMPONENT(LevelTile)
public:
    enum class State { Locked, Current, Solved };

    TextLabel* m_NumberText = nullptr;
    TextLabel* m_ScoreText = nullptr;
    std::vector<UiImage*> m_Stars; // lit up to the best stars won
    UiImage* m_Background = nullptr;
    SceneNode* m_LockMark = nullptr;
    LevelMapUI* m_Map = nullptr;
    ColorRgba m_LockedColor{0.11f, 0.15f, 0.25f, 1};
    ColorRgba m_CurrentColor{0.02f, 0.84f, 0.63f, 1};
    ColorRgba m_SolvedColor{0.17f, 0.24f, 0.45f, 1};
    ColorRgba m_StarWonColor{1.0f, 0.82f, 0.4f, 1};
    ColorRgba m_StarMissedColor{0.25f, 0.35f, 0.47f, 1};
    ColorRgba m_ParMarkColor{1.0f, 0.82f, 0.4f, 1};
    ColorRgba m_HintMarkColor{0.56f, 0.79f, 0.98f, 1};
    ColorRgba m_SkipMarkColor{0.94f, 0.28f, 0.44f, 1};

    void Describe(FieldVisitor& v) override;
    // A best score below 0 means the level has not been won yet: no score is shown.
    void Show(int levelNumber, State state, int bestStars, int bestScore);
    // Bound to the tile's button.
    void Press();

    int LevelNumber() const { return m_LevelNumber; }
    State GetState() const { return m_State; }

    // How every tile's mark looks: a text element the content keeps once (inactive), found by path.
    static constexpr std::string_view kHelpMarkStylePath = "Help/TileMark";

private:
    void ShowHelpMark(bool locked);
    void MakeHelpMark();

    TextBuffer m_TextBuffer;
    TextLabel* m_HelpMarkText = nullptr; // "SKIP", "PAR" or "HINT": how the level was left or won
    bool m_HelpMarkMade = false;
    int m_LevelNumber = 0;
    State m_State = State::Locked;
};

} // namespace brimful
