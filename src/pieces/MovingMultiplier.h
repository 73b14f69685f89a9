#pragma once

#include "platform/scene/Component.h"
#include "platform/time/Wait.h"

namespace brimful {

class SceneNode;
class Multiplier;
class TweenSequence;

// Moves a multiplier gate back and forth between two markers, halting briefly after each
// multiplication.
class MovingMultiplier : public Component {
    BRIMFUL_COMPONENT(MovingMultiplier)
public:
    // Configured.
    SceneNode* m_MultiplierTransform = nullptr;
    float m_Speed = 1; // seconds of travel per unit of distance
    SceneNode* m_FromTransform = nullptr;
    SceneNode* m_ToTransform = nullptr;
    Multiplier* m_Multiplier = nullptr;

    void Describe(FieldVisitor& v) override;

    void CreateSequence();
    void OnAllBallSpawned();
    // The motion, or none before the delayed start (and for markers at one position).
    TweenSequence* Sequence() const { return m_Sequence; }

protected:
    void OnFirstActivated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Wait MoveAfterBallSpawned(int& step);

    WaitForSeconds m_WaitForMoving{0.2f};
    TweenSequence* m_Sequence = nullptr;
};

} // namespace brimful
