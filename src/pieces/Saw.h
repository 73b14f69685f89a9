#pragma once

#include "pieces/BallDestroyer.h"

namespace brimful {

class HitFeedback;

// Destroys every ball that touches it, for as long as the level runs, with sparks and a grind
// where the ball was cut.
class Saw : public BallDestroyer {
    BRIMFUL_COMPONENT(Saw)
public:
    // Configured; may be left empty.
    HitFeedback* m_HitFeedback = nullptr;

    void Describe(FieldVisitor& v) override;
    void DestroyBall(Shape2D& ball) override;
};

} // namespace brimful
