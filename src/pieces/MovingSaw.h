#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class SceneNode;
class TweenSequence;

// Moves a saw back and forth along x between two markers, over a rail stretched to span them.
class MovingSaw : public Component {
    BRIMFUL_COMPONENT(MovingSaw)
public:
    // The rail's mesh is this long along x at scale 1.
    static constexpr float kRailLength = 10.0f;

    // Configured.
    SceneNode* m_SawTransform = nullptr;
    SceneNode* m_PlaneLineTransform = nullptr;
    float m_Speed = 1; // seconds of travel per unit of distance
    SceneNode* m_FromTransform = nullptr;
    SceneNode* m_ToTransform = nullptr;

    void Describe(FieldVisitor& v) override;

    void CreateSequence();
    TweenSequence* Sequence() const { return m_Sequence; }

protected:
    void OnFirstActivated() override;

private:
    TweenSequence* m_Sequence = nullptr;
};

} // namespace brimful
