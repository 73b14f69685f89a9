#include "platform/audio/SoundSource.h"

#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Scene.h"

namespace brimful {

SoundSource::~SoundSource() {
    if (Node().GetScene().GetEngine().Audio()) Node().GetScene().GetEngine().Audio()->Forget(*this);
}

void SoundSource::Describe(FieldVisitor& v) {
    v.Visit("m_Clip", m_Clip);
    v.Visit("m_Volume", m_Volume);
    v.Visit("m_Loop", m_Loop);
}

void SoundSource::Play() {
    ++m_PlayCount;
    if (AudioMixer* mixer = GetEngine().Audio()) mixer->Play(*this);
}

void SoundSource::Stop() {
    if (AudioMixer* mixer = GetEngine().Audio()) mixer->Stop(*this);
}

bool SoundSource::IsPlaying() const {
    const AudioMixer* mixer = GetEngine().Audio();
    return mixer && mixer->IsPlaying(*this);
}

void SoundSource::OnDisabled() { Stop(); }

} // namespace brimful
