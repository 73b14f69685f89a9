#pragma once

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class ConfettiRain;
class LevelsManager;
class TextLabel;

// The ending: once the last level has been won for the first time, the win panel's continue shows
// this screen over the next level (play goes on in the repeat order): the run in numbers (its levels,
// the stars won of all there are, the best score), counted up from nothing under a rain of confetti
// while the star pulses, and the level map. With reduced motion on the numbers stand at once and
// nothing moves.
class EndingUI : public Component {
    BRIMFUL_COMPONENT(EndingUI)
public:
    SceneNode* m_Panel = nullptr;     // hidden until the ending shows
    TextLabel* m_RunText = nullptr;   // "61 LEVELS, 143 OF 183 STARS"
    TextLabel* m_ScoreText = nullptr; // "BEST SCORE 1234"
    SceneNode* m_Star = nullptr;      // pulses while the numbers count
    ConfettiRain* m_Confetti = nullptr;
    float m_CountSeconds = 1.6f; // real seconds the numbers take to reach the run's

    void Describe(FieldVisitor& v) override;
    // Bound to the ending's buttons (play on; the map, after it).
    void Close();
    bool IsCounting() const { return m_Counting; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnLevelWon(int score, int stars);
    void OnGoNextLevel();
    void MeasureRun();
    // The run's numbers at `share` (0 to 1) of their way up.
    void DescribeRun(float share);

    LevelsManager* m_LevelsManager = nullptr;
    bool m_ShowOnContinue = false;
    bool m_Counting = false;
    float m_Elapsed = 0;
    int m_Levels = 0, m_Stars = 0, m_BestScore = 0;
    TextBuffer m_TextBuffer;
};

} // namespace brimful
