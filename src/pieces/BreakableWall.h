#pragma once

#include "pieces/BallDestroyer.h"
#include "platform/TextBuffer.h"
#include "platform/Vec.h"

namespace brimful {

class SceneNode;
class TextLabel;
class MeshView;
class HighlightFx;
class HitFeedback;

// Destroys a fixed number of balls, counting down on its label, then breaks open.
class BreakableWall : public BallDestroyer {
    BRIMFUL_COMPONENT(BreakableWall)
public:
    // Configured.
    int m_BallsToDestroy = 1;
    Vec2 m_Size{1, 1};
    TextLabel* m_BallsRemainingText = nullptr;
    MeshView* m_MeshView = nullptr;
    // Holds the visible parts and the trigger area, so a broken wall neither shows nor touches balls.
    SceneNode* m_ComponentsParent = nullptr;
    HighlightFx* m_HighlightFx = nullptr;
    // Chips and a tick at each hit, debris and a crunch when it breaks; may be left empty. They
    // live outside m_ComponentsParent, so the break is still seen and heard once the parts are off.
    HitFeedback* m_HitFeedback = nullptr;
    HitFeedback* m_BreakFeedback = nullptr;

    void Describe(FieldVisitor& v) override;

    Vec2 Size() const { return m_Size; }
    int BallsRemaining() const { return m_BallsRemaining; }

    void DestroyBall(Shape2D& ball) override;
    void LevelReset();
    void SetText();
    void SetSize();
    void DisableBallDestroyer();

protected:
    void OnCreated() override;
    void OnTriggerBegan(Shape2D& other) override;

private:
    int m_BallsRemaining = 0;
    TextBuffer m_TextBuffer;
};

} // namespace brimful
