#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class Level;
class SplineLine;

// An endless demonstration of a stroke until the player draws a line; then a press-to-shoot hint
// until the cannons first fire. Each part leaves for good once it has been followed.
class DrawLineTutorial : public Component {
    BRIMFUL_COMPONENT(DrawLineTutorial)
public:
    static constexpr float kArrivedDistance = 0.05f;

    Level* m_Level = nullptr; // the level it teaches in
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
    void ResetDrawing();

    bool m_HasFired = false;
};

} // namespace brimful
