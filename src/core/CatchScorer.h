#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class Level;
class ScoreManager;

// The rule of the running score: every ball that lands in a cup scores m_PointsPerBall, and the
// score counts the level being played, so it starts again from 0 when a level is switched on or
// restarted. With one point a ball it ends where the win's score does (the balls in the cups).
class CatchScorer : public Component {
    BRIMFUL_COMPONENT(CatchScorer)
public:
    int m_PointsPerBall = 1;

    void Describe(FieldVisitor& v) override;

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnBallOnCup();
    void OnLevelChange(Level& level);
    void OnLevelRestart();
    void ClearScore();

    ScoreManager* m_ScoreManager = nullptr;
};

} // namespace brimful
