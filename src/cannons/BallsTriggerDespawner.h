#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// A kill zone: every ball that touches it goes back to the pool at once, uncounted and without effects.
// Its shape is a drain of the physics world, so balls that coast far below the pieces still reach it.
class BallsTriggerDespawner : public Component {
    BRIMFUL_COMPONENT(BallsTriggerDespawner)
protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTriggerBegan(Shape2D& other) override;

private:
    Shape2D* m_Drain = nullptr;
};

} // namespace brimful
