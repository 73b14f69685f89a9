#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class BannerPop;
class Level;
class LevelsManager;

// The game's name and one tap to play, over level 1 on a first run only: shown from the game
// scene's first frame, and never again once level 1 has been started (the tap, or play begun
// under it some other way, is kept in the save).
class TitleUI : public Component {
    BRIMFUL_COMPONENT(TitleUI)
public:
    SceneNode* m_Panel = nullptr; // a veil over the screen that is the play button
    BannerPop* m_Name = nullptr;  // pops up as the title shows

    void Describe(FieldVisitor& v) override;
    // Bound to the panel's button.
    void Play();
    bool IsShown() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnLevelChange(Level& level);
    void OnGameStarted();

    LevelsManager* m_LevelsManager = nullptr;
    bool m_Decided = false; // only the game scene's first level may bring the title
};

} // namespace brimful
