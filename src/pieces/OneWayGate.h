#pragma once

#include "pieces/PieceRecoil.h"
#include "platform/scene/Component.h"

namespace brimful {

class Ball;
class HitFeedback;
class SceneNode;
class Shape2D;

// A gate balls cross one way only: along its node's up (the way its chevrons point) they pass; a
// ball coming the other way is set back on its own side and bounces off, keeping m_Bounce of its
// speed into the gate. The trigger area is a box (its Shape2D on the same node) whose height is the
// gate's depth.
class OneWayGate : public Component {
    BRIMFUL_COMPONENT(OneWayGate)
public:
    static constexpr float kChevronPush = 0.1f; // how far the chevrons jump as a ball passes
    static constexpr float kChevronSeconds = 0.25f;
    // A refused ball is set this far clear of the gate: beyond the skin Box2D keeps round a box, so
    // the next step sees it out and a fall back in begins a new contact.
    static constexpr float kClearance = 0.03f;

    // Configured.
    float m_Bounce = 0.5f;           // 0..1: the share of its speed into the gate a refused ball keeps
    SceneNode* m_Chevrons = nullptr; // the look's arrows, pushed along as a ball passes
    HitFeedback* m_PassFeedback = nullptr;
    HitFeedback* m_RefuseFeedback = nullptr;

    void Describe(FieldVisitor& v) override;
    bool RunsPerFrame() const override { return true; }

    // The chevrons back at rest and the counts at zero.
    void LevelReset();
    int Passed() const { return m_Passed; }
    int Refused() const { return m_Refused; }

protected:
    void OnCreated() override;
    void OnTriggerBegan(Shape2D& other) override;
    void OnFrame() override;

private:
    void Refuse(Ball& ball, Shape2D& shape, Vec2 up, float across, float side);
    float HalfDepth() const;

    PieceRecoil m_Recoil;
    Shape2D* m_Area = nullptr;
    int m_Passed = 0;
    int m_Refused = 0;
};

} // namespace brimful
