/*
 * Plays a piece's sound, flash and particle bursts, either at one point or all at once. Play takes
 * the next burst of the ring, moves it to the hit and starts it; PlayAll starts them all where
 * they stand and leaves the ring's turn unchanged.
 */
#include "pieces/HitFeedback.h"

#include "cannons/AudioPlayer.h"
#include "core/ReducedMotion.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

void HitFeedback::Describe(FieldVisitor& v) {
    v.Ref("m_Sound", m_Sound);
    v.Ref("m_Flash", m_Flash);
    v.Refs("m_Bursts", m_Bursts);
    v.Operation("PlayHere", Delegate<void()>::Bind(this, &HitFeedback::PlayHere));
    v.Operation("PlayAll", Delegate<void()>::Bind(this, &HitFeedback::PlayAll));
}

void HitFeedback::PlayHere() {
    Play(Node().WorldPosition());
}

void HitFeedback::Play(Vec3 at) {
    if (m_Sound) m_Sound->Play();
    if (m_Flash) m_Flash->HitFlash();
    // An empty ring must leave here, as the index and the remainder below need at least one burst.
    // Three bursts play in the order 0, 1, 2, 0.
    if (m_Bursts.empty() || IsCalm()) return;
    ParticleEffect& burst = *m_Bursts[m_NextBurst];
    m_NextBurst = (m_NextBurst + 1) % m_Bursts.size();
    burst.Node().SetWorldPosition(at);
    burst.Play();
}

void HitFeedback::PlayAll() {
    if (m_Sound) m_Sound->Play();
    if (m_Flash) m_Flash->HitFlash();
    if (IsCalm()) return;
    for (ParticleEffect* burst : m_Bursts) burst->Play();
}

bool HitFeedback::IsCalm() {
    return ReducedMotion::IsOn();
}

} // namespace brimful
