/*
 * Brings the scene in line with the stored sound choice, on first activation and after each press
 * of the button. SetSounds derives both the icon and the volume from one read.
 */
#include "screens/AudioManager.h"

#include "core/PlayerProgression.h"
#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void AudioManager::Describe(FieldVisitor& v) {
    v.Visit("m_DisableSoundImage", m_DisableSoundImage);
    v.Operation("ChangeSoundStatus", Delegate<void()>::Bind(this, &AudioManager::ChangeSoundStatus));
    v.Operation("SetSounds", Delegate<void()>::Bind(this, &AudioManager::SetSounds));
}

void AudioManager::OnFirstActivated() {
    SetSounds();
}

void AudioManager::ChangeSoundStatus() {
    // The stored choice has to flip first, because SetSounds reads it back.
    PlayerProgression::Instance->ChangeStatusSound();
    SetSounds();
}

void AudioManager::SetSounds() {
    const bool on = PlayerProgression::Instance->GetSoundStatus();
    m_DisableSoundImage->SetActive(!on);
    GetEngine().Audio().SetMasterVolume(on ? 1.0f : 0.0f);
}

} // namespace brimful
