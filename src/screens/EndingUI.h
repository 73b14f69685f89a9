#pragma once

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class LevelsManager;
class TextLabel;

// The ending: once the last level has been won for the first time, the win panel's continue shows
// this screen over the next level (play goes on in the repeat order): the run in numbers (its levels,
// the stars won of all there are, the best score) and the level map.
class EndingUI : public Component {
    BRIMFUL_COMPONENT(EndingUI)
public:
    SceneNode* m_Panel = nullptr;     // hidden until the ending shows
    TextLabel* m_RunText = nullptr;   // "61 LEVELS, 143 OF 183 STARS"
    TextLabel* m_ScoreText = nullptr; // "BEST SCORE 1234"

    void Describe(FieldVisitor& v) override;
    // Bound to the ending's buttons (play on; the map, after it).
    void Close();

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnLevelWon(int score, int stars);
    void OnGoNextLevel();
    void DescribeRun();

    LevelsManager* m_LevelsManager = nullptr;
    bool m_ShowOnContinue = false;
    TextBuffer m_TextBuffer;
};

} // namespace brimful
