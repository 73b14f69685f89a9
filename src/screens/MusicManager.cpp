/*
 * Keeps the music button's mark, the music channel's volume and the tune's source in step with the
 * stored switch. The first activation, the button and the pause panel all go through SetMusic,
 * which reads the switch and the pause state afresh on each call and keeps no copy of either.
 */
#include "screens/MusicManager.h"

#include "core/PlayerProgression.h"
#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "screens/PauseUIPanel.h"

namespace brimful {

void MusicManager::Describe(FieldVisitor& v) {
    v.Ref("m_MusicSource", m_MusicSource);
    v.Visit("m_DisableMusicImage", m_DisableMusicImage);
    v.Operation("ChangeMusicStatus", Delegate<void()>::Bind(this, &MusicManager::ChangeMusicStatus));
    v.Operation("SetMusic", Delegate<void()>::Bind(this, &MusicManager::SetMusic));
}

void MusicManager::OnCreated() {
    m_Pause = GetScene().FindComponent<PauseUIPanel>();
}

void MusicManager::OnFirstActivated() {
    SetMusic();
}

void MusicManager::ChangeMusicStatus() {
    PlayerProgression::Instance->ChangeStatusMusic();
    SetMusic();
}

void MusicManager::SetMusic() {
    const bool on = PlayerProgression::Instance->GetMusicStatus();
    if (m_DisableMusicImage) m_DisableMusicImage->SetActive(!on);
    const bool paused = m_Pause != nullptr && m_Pause->IsPaused();
    // Off wins over paused: 0 when off, 0.3 when on and paused, 1 when on in play. This comes
    // before the null check, so the volume is set even without a source.
    GetEngine().Audio().SetMusicVolume(!on ? 0.0f : paused ? kPausedVolume : 1.0f);
    if (m_MusicSource == nullptr) return;
    // Switching on again carries on the tune that plays; only a stopped one starts from its top.
    if (on && !m_MusicSource->IsPlaying()) m_MusicSource->Play();
    if (!on) m_MusicSource->Stop();
}

} // namespace brimful
