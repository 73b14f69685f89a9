#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class SoundClip;

// A source that can be given a clip and played from its start, or stopped.
class SoundSource : public Component {
    BRIMFUL_COMPONENT(SoundSource)
public:
    SoundClip* m_Clip = nullptr;
    float m_Volume = 1.0f;
    bool m_Loop = false;
    // On the music channel: scaled by the music volume, not the master volume.
    bool m_IsMusic = false;

    ~SoundSource() override;
    void Describe(FieldVisitor& v) override;

    SoundClip* Clip() const { return m_Clip; }
    void SetClip(SoundClip* clip) { m_Clip = clip; }
    void Play();
    void Stop();
    bool IsPlaying() const;
    int PlayCount() const { return m_PlayCount; }

protected:
    void OnDisabled() override;

private:
    int m_PlayCount = 0;
};

} // namespace brimful
