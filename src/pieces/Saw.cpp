#include "pieces/Saw.h"

namespace brimful {

void Saw::DestroyBall(Shape2D& ball) {
    BallDestroyer::DestroyBall(ball);
}

} // namespace brimful
