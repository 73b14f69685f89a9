#pragma once

#include "pieces/PieceRecoil.h"
#include "platform/scene/Component.h"

namespace brimful {

class HitFeedback;
class SceneNode;
class Shape2D;

// A spring pad: every ball that comes into its trigger area is thrown off its face (its node's up)
// at a set speed, keeping a share of the speed it had along the face, so balls fly high where a line
// would only let them roll. A share of 0 throws every ball the same way, however it came.
class BouncePad : public Component {
    BRIMFUL_COMPONENT(BouncePad)
public:
    static constexpr float kLeastSpeed = 2.0f, kMostSpeed = 30.0f;
    static constexpr float kPlateSink = 0.12f;   // how far the plate sinks at a throw
    static constexpr float kPlateSeconds = 0.2f; // and how long it takes to rise again

    // Configured.
    float m_LaunchSpeed = 12.0f;  // world units per second off the face
    float m_KeepAlong = 0.5f;     // 0..1: the share of its speed along the face a ball keeps
    SceneNode* m_Plate = nullptr; // the plate that sinks at each throw and springs back
    HitFeedback* m_HitFeedback = nullptr;

    void Describe(FieldVisitor& v) override;
    bool RunsPerFrame() const override { return true; }

    // The plate back at rest and the count of throws at zero.
    void LevelReset();
    int Throws() const { return m_Throws; }
    bool PlateMoving() const { return m_Recoil.Moving(); }

protected:
    void OnCreated() override;
    void OnTriggerBegan(Shape2D& other) override;
    void OnFrame() override;

private:
    PieceRecoil m_Recoil;
    int m_Throws = 0;
};

} // namespace brimful
