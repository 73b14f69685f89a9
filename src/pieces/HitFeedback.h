#pragma once

#include <cstddef>
#include <vector>

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class AudioPlayer;
class HighlightFx;
class ParticleEffect;

// What the player hears and sees when a piece is hit: a throttled sound, a flash, and a burst of
// particles at the hit. The bursts come from a fixed ring that is reused in turn, so a flood of
// hits plays no more bursts at once than the ring holds and allocates nothing. With reduced
// motion the bursts stay still; the sound and the flash remain.
class HitFeedback : public Component {
    BRIMFUL_COMPONENT(HitFeedback)
public:
    // Configured; each may be left empty.
    AudioPlayer* m_Sound = nullptr;
    HighlightFx* m_Flash = nullptr;
    std::vector<ParticleEffect*> m_Bursts;

    void Describe(FieldVisitor& v) override;
    // A hit at a world point.
    void Play(Vec3 at);
    // A hit at the piece itself.
    void PlayHere();
    // The whole piece at once (a wall breaking): every burst where its node stands.
    void PlayAll();

private:
    bool IsCalm();

    std::size_t m_NextBurst = 0;
};

} // namespace brimful
