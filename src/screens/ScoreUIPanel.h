#pragma once

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class TextLabel;

// Shows the running score of the score keeper once play has started.
class ScoreUIPanel : public Component {
    BRIMFUL_COMPONENT(ScoreUIPanel)
public:
    TextLabel* m_ScoreText = nullptr;
    SceneNode* m_Panel = nullptr;

    void Describe(FieldVisitor& v) override;
    void RefreshText(int score);

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnGameStarted();

    TextBuffer m_TextBuffer;
};

} // namespace brimful
