#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class ScoreUIPanel;

// Keeps a running score for as long as the game scene lives and shows it in the score panel.
class ScoreManager : public Component {
    BRIMFUL_COMPONENT(ScoreManager)
public:
    int Score() const { return m_Score; }

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnAddToScore(int toAdd);
    void OnSubToScore(int toSub);

    int m_Score = 0;
    ScoreUIPanel* m_ScoreUIPanel = nullptr;
};

} // namespace brimful
