#pragma once

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class HitFeedback;
class SceneNode;

// A fan blowing along its node's up: every live ball inside its stream (a box m_Stream.x wide and
// m_Stream.y long, starting at the fan and running up from it) gains m_Push units per second of
// speed each second towards the fan's up, until its speed that way is m_MostSpeed. Its blades turn
// while it blows, faster with each ball in the stream.
class Fan : public Component {
    BRIMFUL_COMPONENT(Fan)
public:
    static constexpr float kIdleDegreesPerSecond = 360.0f;
    static constexpr float kDegreesPerBall = 90.0f;

    // Configured.
    float m_Push = 20.0f;                 // units per second per second along the fan's up
    float m_MostSpeed = 8.0f;             // the fan adds no speed beyond this along its up
    Vec2 m_Stream{1.2f, 4.0f};            // width across the fan, length along its up, in world units
    SceneNode* m_Blades = nullptr;        // turned as the fan blows
    SceneNode* m_StreamLook = nullptr;    // a unit square laid over the stream when the fan is created
    HitFeedback* m_HitFeedback = nullptr; // played as a ball comes into the stream

    void Describe(FieldVisitor& v) override;
    bool RunsPerFrame() const override { return true; }

    // The blades back at their start and the stream empty.
    void LevelReset();
    // Whether a world point lies in the stream.
    bool InStream(Vec3 point) const;
    int BallsInStream() const { return m_BallsInStream; }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    int m_BallsInStream = 0;
    float m_BladeDegrees = 0;
};

} // namespace brimful
