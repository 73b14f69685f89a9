/*
 * Passes each request on to the engine's mixer, which does the sounding; the source itself keeps
 * its settings and a count of Play calls.
 */
#include "platform/audio/SoundSource.h"

#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Scene.h"

namespace brimful {

SoundSource::~SoundSource() {
    // A mixer may hold a pointer to this source, as HeadlessAudio does, so it must let go before
    // the source is gone.
    Node().GetScene().GetEngine().Audio().Forget(*this);
}

void SoundSource::Describe(FieldVisitor& v) {
    v.Visit("m_Clip", m_Clip);
    v.Visit("m_Volume", m_Volume);
    v.Visit("m_Loop", m_Loop);
    v.Visit("m_IsMusic", m_IsMusic);
}

void SoundSource::Play() {
    ++m_PlayCount;
    GetEngine().Audio().Play(*this);
}

void SoundSource::Stop() {
    GetEngine().Audio().Stop(*this);
}

bool SoundSource::IsPlaying() const {
    return GetEngine().Audio().IsPlaying(*this);
}

void SoundSource::OnDisabled() {
    Stop();
}

} // namespace brimful
