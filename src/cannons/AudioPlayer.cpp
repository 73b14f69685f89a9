/*
 * Limits how often a sound source can be triggered.
 */
#include "cannons/AudioPlayer.h"

#include "platform/audio/SoundSource.h"
#include "platform/time/GameTime.h"

namespace brimful {

void AudioPlayer::Describe(FieldVisitor& v) {
    v.Ref("m_AudioSource", m_AudioSource);
    v.Field("m_AudioTimer", m_AudioTimer).Range(0, 1, "seconds");
    v.Operation("Play", Delegate<void()>::Bind(this, &AudioPlayer::Play));
}

void AudioPlayer::Play() {
    // With a timer of 0.5, a play at 2.0 s silences a call at 2.4 and allows one at 2.5; dropped
    // calls do not extend the wait.
    if (Time().Time() - m_LastTimePlay < m_AudioTimer) return;
    m_LastTimePlay = Time().Time();
    m_AudioSource->Play();
}

} // namespace brimful
