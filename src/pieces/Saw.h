#pragma once

#include "pieces/BallDestroyer.h"

namespace brimful {

// Destroys every ball that touches it, for as long as the level runs.
class Saw : public BallDestroyer {
    BRIMFUL_COMPONENT(Saw)
public:
    void DestroyBall(Shape2D& ball) override;
};

} // namespace brimful
