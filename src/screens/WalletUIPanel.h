/*
 * Declares a component that listens for changes and pulls the current amounts from the player's
 * progress, rather than being handed them by the events.
 */
#pragma once

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class TextLabel;

// Shows the stored coins and stars between levels.
class WalletUIPanel : public Component {
    BRIMFUL_COMPONENT(WalletUIPanel)
public:
    TextLabel* m_CoinsText = nullptr;
    TextLabel* m_StarsText = nullptr;
    SceneNode* m_Panel = nullptr;

    void Describe(FieldVisitor& v) override;

protected:
    void OnFirstActivated() override;
    void OnEnabled() override;

private:
    void OnCoinsChanged();
    void OnGameStarted();
    void OnGoNextLevel();
    void RefreshWalletText();

    // Shared by both labels, so it has to be cleared before each number is written.
    TextBuffer m_TextBuffer;
};

} // namespace brimful
