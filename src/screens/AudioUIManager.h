#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class SoundSource;
class SoundClip;

// Plays a jingle when a level is won or lost.
class AudioUIManager : public Component {
    BRIMFUL_COMPONENT(AudioUIManager)
public:
    SoundSource* m_AudioSource = nullptr;
    SoundClip* m_GameCompletedClip = nullptr; // may be left empty
    SoundClip* m_GameLostClip = nullptr;      // may be left empty

    void Describe(FieldVisitor& v) override;

protected:
    void OnEnabled() override;

private:
    void OnLevelWon(int score, int stars);
    void OnLevelLost();
    void PlayClip(SoundClip* clip);
};

} // namespace brimful
