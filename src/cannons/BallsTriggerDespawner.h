#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// A kill zone: every ball that touches it goes back to the pool at once, uncounted and without effects.
class BallsTriggerDespawner : public Component {
    BRIMFUL_COMPONENT(BallsTriggerDespawner)
protected:
    void OnTriggerBegan(Shape2D& other) override;
};

} // namespace brimful
