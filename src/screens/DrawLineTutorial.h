#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class Level;
class SplineLine;

// An endless demonstration of a stroke until the player draws a line; then a press-to-shoot hint
// shown whenever the cannons stop with balls left.
class DrawLineTutorial : public Component {
    BRIMFUL_COMPONENT(DrawLineTutorial)
public:
    static constexpr float kArrivedDistance = 0.05f;

    Level* m_Level = nullptr;
    SceneNode* m_ObjectsParent = nullptr;
    SceneNode* m_PressToShootParent = nullptr;
    SceneNode* m_FromPoint = nullptr;
    SceneNode* m_ToPoint = nullptr;
    SplineLine* m_SplineLine = nullptr;
    SceneNode* m_TapSprite = nullptr;
    float m_DrawingSpeed = 0.5f; // world units per game second

    void Describe(FieldVisitor& v) override;

protected:
    void OnFirstActivated() override;
    void OnEnabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnLineDrawed();
    void OnCannonShooterShooting();
    void OnCannonShooterStoppedShooting();
    void ResetDrawing();
};

} // namespace brimful
