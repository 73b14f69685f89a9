#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// Keeps a running score for as long as the game scene lives and tells the bus each new value.
class ScoreManager : public Component {
    BRIMFUL_COMPONENT(ScoreManager)
public:
    int Score() const { return m_Score; }

protected:
    void OnEnabled() override;

private:
    void OnAddToScore(int toAdd);
    void OnSubToScore(int toSub);

    int m_Score = 0;
};

} // namespace brimful
