#pragma once

#include "platform/Engine.h"
#include "platform/input/TouchSource.h"
#include "platform/scene/Prefab.h"

namespace brimful {

class BallsManager;
class BallFeeder;
class PhysicsWorld2D;
class Scene;

// A busy level built in code for measuring, from the game's own pieces: balls dropped at the top
// roll down two drawn ramps between two walls into a funnel of two more lines, pile up in it and
// drain through its hole onto two cups and a kill zone; a moving saw cuts through the stream on the
// lower ramp; two cannons sweep and pulse above. The feeder puts back every ball that left, so the
// count is at its target at the end of every frame.
class RollingValley {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit RollingValley(int balls);
    RollingValley(const RollingValley&) = delete;
    RollingValley& operator=(const RollingValley&) = delete;
    ~RollingValley();

    // One whole engine frame of one fixed step.
    void Frame() { m_Engine.Frame(kFrame); }
    // One step of the scene's Box2D world and nothing else.
    void StepWorldOnly();

    int Balls() const { return m_Balls; }
    int LiveBalls() const;
    int AwakeBalls() const;
    long Dropped() const;

private:
    void BuildPieces(Scene& scene);
    void DrawLines(Scene& scene);
    void Fill();

    int m_Balls;
    // The templates and the touch source outlive the engine, whose scene refers to them.
    TouchSource m_Touches;
    CodePrefab m_BallTemplate;
    CodePrefab m_LineTemplate;
    Engine m_Engine;
    PhysicsWorld2D* m_Physics = nullptr;
    BallsManager* m_Registry = nullptr;
    BallFeeder* m_Feeder = nullptr;
};

} // namespace brimful
