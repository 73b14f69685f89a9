#pragma once

#include "platform/TextBuffer.h"
#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class Level;
class SceneNode;
class TextLabel;
class SliderControl;

// A gauge comparing the balls caught in the current level with the level's record, shown once
// every cup of the level is complete.
class PerformanceComparer : public Component {
    BRIMFUL_COMPONENT(PerformanceComparer)
public:
    // The balls caught as a share of the record: 100 % once it is met, more once it is passed (the
    // fill stays full); the text stops at what its room holds.
    static constexpr float kMostPercentShown = 999.0f;

    // Configured.
    SceneNode* m_ComparerParent = nullptr;
    TextLabel* m_PercentText = nullptr;
    SceneNode* m_IndicatorTransform = nullptr;
    SliderControl* m_Slider = nullptr;

    void Describe(FieldVisitor& v) override;

    int BallsInBasket() const;
    bool IsLive() const { return m_IsMaxScore; }

protected:
    void OnFirstActivated() override;
    void OnEnabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnLevelChange(Level& level);
    void OnAllCupsCompleted();
    void OnLevelWon(int score, int stars);
    void OnLevelRestart();
    void ResetComparer();
    void SetIndicator();
    void Hide();

    float m_IndicatorMinRot = 90;
    Level* m_CurrentLevel = nullptr;
    int m_RecordBalls = 0;
    Vec3 m_IndicatorRot;
    TextBuffer m_TextBuffer;
    bool m_IsMaxScore = false;
};

} // namespace brimful
