#pragma once

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class Level;
class LevelsManager;
class TextLabel;

// Shows the number of the level being played: the stored level number, the number of a solved
// level played again from the map, or, past the last level, "REPEAT n" for the level come round.
class LevelNumberUI : public Component {
    BRIMFUL_COMPONENT(LevelNumberUI)
public:
    TextLabel* m_Text = nullptr;

    void Describe(FieldVisitor& v) override;
    // The name of the level in play as the HUD gives it ("LEVEL 7", "REPEAT 7"), for every screen
    // that names it; read before a win advances the stored number.
    static TextBuffer& AppendPlayedLevel(TextBuffer& text, const LevelsManager* levels);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnLevelChange(Level& level);

    LevelsManager* m_LevelsManager = nullptr;
    TextBuffer m_TextBuffer;
};

} // namespace brimful
