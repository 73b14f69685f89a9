#pragma once

#include <memory>
#include <vector>

#include "platform/scene/SceneSystem.h"
#include "platform/tween/TweenSequence.h"

namespace brimful {

class Scene;

// The scene's tweening library: makes sequences and advances every playing one once per frame.
class TweenRunner : public SceneSystem {
public:
    explicit TweenRunner(Scene& scene);
    // A new sequence, playing and auto-killed unless told otherwise. Reuses killed sequences.
    TweenSequence& CreateSequence();
    void LateUpdate(const GameTime& time) override;
    int LiveCount() const;

private:
    std::vector<std::unique_ptr<TweenSequence>> m_Sequences;
};

} // namespace brimful
