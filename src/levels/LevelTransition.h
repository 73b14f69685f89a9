#pragma once

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class DisplayPose;
class Level;

// Brings the next level in: on each level switch after the first (the next level, a level picked on
// the map) the level's contents slide in from the side and fade up. Only the drawing moves, so the
// level plays from its real place at once; a touch completes the slide there and then. With reduced
// motion the level only fades in, briefly. A restart switches no level and shows no transition.
class LevelTransition : public Component {
    BRIMFUL_COMPONENT(LevelTransition)
public:
    // Configured.
    float m_SlideSeconds = 0.5f;
    float m_SlideDistance = 9.0f; // world units: the playfield's width, so the level enters from off screen
    float m_CalmFadeSeconds = 0.2f;

    void Describe(FieldVisitor& v) override;
    bool IsRunning() const { return m_Pose != nullptr; }
    // Puts the level at its final look at once.
    void Complete();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnLevelChange(Level& level);
    void OnInputBegan(Vec3 position);
    void Apply();

    DisplayPose* m_Pose = nullptr; // on the entering level's contents while it enters
    float m_Elapsed = 0;
    bool m_Calm = false;
    int m_Switches = 0;
};

} // namespace brimful
