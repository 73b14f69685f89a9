#pragma once

namespace brimful {

class GameTime;
class SceneNode;

// A per-scene engine service (physics world, tweens, pool, user interface). The scene calls the
// hooks at their places in the frame.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // One fixed physics step of the given game length.
    virtual void FixedStep(float /*stepSeconds*/) {}
    // After routines: tweens, effect timers.
    virtual void LateUpdate(const GameTime&) {}
    // A node is about to be freed (its components are already destroyed); forget any pointer to it.
    virtual void OnNodeDestroyed(SceneNode&) {}
};

} // namespace brimful
