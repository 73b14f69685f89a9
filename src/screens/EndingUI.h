#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class LevelsManager;

// The ending: once the last level has been won for the first time, the win panel's continue shows
// this screen over the next level (play goes on in the repeat order). It offers the level map.
class EndingUI : public Component {
    BRIMFUL_COMPONENT(EndingUI)
public:
    SceneNode* m_Panel = nullptr; // hidden until the ending shows

    void Describe(FieldVisitor& v) override;
    // Bound to the ending's buttons (play on; the map, after it).
    void Close();

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnLevelWon(int score, int stars);
    void OnGoNextLevel();

    LevelsManager* m_LevelsManager = nullptr;
    bool m_ShowOnContinue = false;
};

} // namespace brimful
