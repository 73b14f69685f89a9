#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class PressToShoot;
class SceneNode;

// Shows a press charging under the finger: a ring that appears once the finger has rested a moment
// and fills until the cannons fire, so a resting finger never fires unseen.
class ChargeRing : public Component {
    BRIMFUL_COMPONENT(ChargeRing)
public:
    // Configured.
    PressToShoot* m_Press = nullptr;
    SceneNode* m_Ring = nullptr; // placed at the press point; shown while the press charges
    SceneNode* m_Fill = nullptr; // a child of the ring, scaled from 0 to 1 with the charge
    float m_ShowAfter = 0.08f;   // real seconds: the start of a stroke does not flash the ring
    float m_Depth = -7;          // in front of lines and their pencil

    void Describe(FieldVisitor& v) override;

    bool IsShown() const;

protected:
    void OnFirstActivated() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }
};

} // namespace brimful
