#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class SoundSource;

// Plays one sound source, at most once per m_AudioTimer seconds of game time.
class AudioPlayer : public Component {
    BRIMFUL_COMPONENT(AudioPlayer)
public:
    // Configured.
    SoundSource* m_AudioSource = nullptr;
    float m_AudioTimer = 0;

    void Describe(FieldVisitor& v) override;
    void Play();
    float LastTimePlay() const { return m_LastTimePlay; }

private:
    float m_LastTimePlay = 0;
};

} // namespace brimful
