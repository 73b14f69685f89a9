#pragma once

#include <memory>
#include <vector>

#include "platform/scene/SceneSystem.h"
#include "platform/tween/TweenSequence.h"

namespace brimful {

class Scene;

// The scene's tweening library: makes sequences and advances every playing one once per frame.
// Killed sequences, and completed ones that are not kept, go back to a free list and are handed
// out again, so steady play allocates nothing.
class TweenRunner : public SceneSystem {
public:
    explicit TweenRunner(Scene& scene);
    // A new sequence, playing and auto-killed unless told otherwise. Reuses killed sequences.
    TweenSequence& CreateSequence();
    void LateUpdate(const GameTime& time) override;
    // Sequences handed out and not killed.
    int LiveCount() const;

private:
    Scene& m_Scene;
    std::vector<std::unique_ptr<TweenSequence>> m_Sequences;
    std::vector<TweenSequence*> m_Free; // capacity kept at the size of m_Sequences
};

} // namespace brimful
