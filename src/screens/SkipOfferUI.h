#pragma once

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class Chapters;
class LevelsManager;
class LostUIPanel;
class TextLabel;

// The lose panel's offer to skip a level lost three times ("LevelLosses<n>"): for coins, or free
// once a chapter. A skipped level ("LevelSkipped<n>") is left for later: the stored level moves on
// as after a win, but nothing is paid for it, and it stays open on the map, marked, until it is
// won. The content's last level is never skipped, nor a level played again from the map.
class SkipOfferUI : public Component {
    BRIMFUL_COMPONENT(SkipOfferUI)
public:
    SceneNode* m_Button = nullptr;      // shown while the skip is offered
    TextLabel* m_PriceText = nullptr;   // "SKIP 150" or "FREE SKIP"
    TextLabel* m_MessageText = nullptr; // why the skip could not be had
    LostUIPanel* m_LostPanel = nullptr; // hidden when the level is skipped

    void Describe(FieldVisitor& v) override;
    // Bound to the skip button.
    void SkipLevel();

    bool IsOffered() const;
    // The price of a skip of the level in play; 0 when it is free.
    int Price() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnLevelNumberChange(int levelNumber, bool isReplay);
    void OnLevelLost();
    void OnLevelWon(int score, int stars);
    void Offer();

    LevelsManager* m_LevelsManager = nullptr;
    const Chapters* m_Chapters = nullptr; // the free skip is one a chapter
    int m_LevelNumber = 0;
    bool m_IsReplay = false;
    TextBuffer m_TextBuffer;
};

} // namespace brimful
