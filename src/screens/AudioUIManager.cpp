/*
 * Subscribes to the won and lost events when enabled and plays the matching clip through one
 * shared sound source.
 */
#include "screens/AudioUIManager.h"

#include "core/EventsManager.h"
#include "platform/audio/SoundSource.h"

namespace brimful {

void AudioUIManager::Describe(FieldVisitor& v) {
    v.Ref("m_AudioSource", m_AudioSource);
    v.Visit("m_GameCompletedClip", m_GameCompletedClip);
    v.Visit("m_GameLostClip", m_GameLostClip);
}

void AudioUIManager::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.LevelWon(), &AudioUIManager::OnLevelWon);
    Listen(bus.LevelLost(), &AudioUIManager::OnLevelLost);
}

void AudioUIManager::OnLevelWon(int, int) {
    PlayClip(m_GameCompletedClip);
}
void AudioUIManager::OnLevelLost() {
    PlayClip(m_GameLostClip);
}

void AudioUIManager::PlayClip(SoundClip* clip) {
    // Without a clip the source is left untouched, so it keeps its previous clip and whatever it
    // is playing.
    if (clip == nullptr) return;
    m_AudioSource->SetClip(clip);
    m_AudioSource->Play();
}

} // namespace brimful
