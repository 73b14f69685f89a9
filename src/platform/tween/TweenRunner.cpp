/*
 * Owns the scene's tween sequences and recycles them. CreateSequence takes one from the free list
 * or makes a new one; LateUpdate advances those in use and puts finished ones back. m_InUse tells
 * the two apart.
 */
#include "platform/tween/TweenRunner.h"

#include "platform/scene/Scene.h"
#include "platform/time/GameTime.h"

namespace brimful {

TweenRunner::TweenRunner(Scene& scene) : m_Scene(scene) {}

TweenSequence& TweenRunner::CreateSequence() {
    TweenSequence* sequence = nullptr;
    if (!m_Free.empty()) {
        sequence = m_Free.back();
        m_Free.pop_back();
    } else {
        m_Sequences.push_back(std::make_unique<TweenSequence>());
        // The free list never holds more than the owned one, so with this room LateUpdate's
        // push_back does not reallocate.
        m_Free.reserve(m_Sequences.capacity());
        sequence = m_Sequences.back().get();
        sequence->Reset();
    }
    const GameTime& clock = m_Scene.Time();
    sequence->m_InUse = true;
    sequence->m_Playing = true;
    sequence->m_Clock = &clock;
    // Made at this frame's time: its first advance is the next frame's.
    sequence->m_HoldFrame = clock.FrameCount();
    return *sequence;
}

void TweenRunner::LateUpdate(const GameTime& time) {
    const float game = time.DeltaTime();
    const float real = time.UnscaledDeltaTime();
    const long frame = time.FrameCount();
    for (const auto& owned : m_Sequences) {
        TweenSequence& sequence = *owned;
        if (!sequence.m_InUse) continue;
        if (sequence.m_HoldFrame != frame) sequence.Advance(game, real);
        // Kill only sets a flag; the sequence is recycled here, even in its hold frame. A
        // reference kept past this point may reach another caller's sequence.
        if (sequence.m_Killed || (sequence.m_Complete && sequence.m_AutoKill)) {
            sequence.Reset();
            m_Free.push_back(&sequence);
        }
    }
}

int TweenRunner::LiveCount() const {
    int count = 0;
    for (const auto& sequence : m_Sequences)
        if (sequence->m_InUse && !sequence->m_Killed) ++count;
    return count;
}

} // namespace brimful
