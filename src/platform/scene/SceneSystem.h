#pragma once

namespace brimful {

class GameTime;

// A per-scene engine service (physics world, tweens, pool, user interface). The scene calls the
// hooks at their places in the frame.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // One fixed physics step of the given game length.
    virtual void FixedStep(float /*stepSeconds*/) {}
    // After routines: tweens, effect timers.
    virtual void LateUpdate(const GameTime&) {}
};

} // namespace brimful
