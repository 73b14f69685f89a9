#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class Shape2D;

// Asks for the destruction of every ball that touches it.
class BallDestroyer : public Component {
    BRIMFUL_COMPONENT(BallDestroyer)
public:
    virtual void DestroyBall(Shape2D& ball);

protected:
    void OnTriggerBegan(Shape2D& other) override;
};

} // namespace brimful
