#pragma once

#include "platform/Vec.h"
#include "platform/scene/Component.h"
#include "platform/time/Wait.h"

namespace brimful {

class Prefab;

// Keeps the level's ball count at its target: every frame, after the balls that left have gone
// back to the pool, drops fresh ones at random points of an area.
class BallFeeder : public Component {
    BRIMFUL_COMPONENT(BallFeeder)
public:
    // Configured.
    Prefab* m_BallTemplate = nullptr;
    int m_Balls = 100;
    int m_MaxPerFrame = 8; // so a first fill does not drop the whole count on one spot
    Vec2 m_AreaMin{-1, 0};
    Vec2 m_AreaMax{1, 1};

    void Describe(FieldVisitor& v) override;

    long Dropped() const { return m_Dropped; }

protected:
    void OnFirstActivated() override;

private:
    Wait FeedRoutine(int& step);
    void TopUp();

    long m_Dropped = 0;
};

} // namespace brimful
