#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class PauseUIPanel;
class SoundSource;

// The music switch: while the stored "MusicStatus" is on, the tune loops on the music channel
// under the sound effects. It is apart from the sound switch: sound off leaves the music playing.
class MusicManager : public Component {
    BRIMFUL_COMPONENT(MusicManager)
public:
    // Configured: a looping source on the music channel, and the mark drawn over the music button
    // while music is off.
    SoundSource* m_MusicSource = nullptr;
    SceneNode* m_DisableMusicImage = nullptr;

    // The tune's level while the game is paused: it plays on, under the pause panel.
    static constexpr float kPausedVolume = 0.3f;

    void Describe(FieldVisitor& v) override;
    // Bound to the music button.
    void ChangeMusicStatus();
    // Applies the stored switch: the mark, the tune playing or stopped, and its level (lower while
    // paused); the pause panel calls it as it opens and closes.
    void SetMusic();

protected:
    void OnCreated() override;
    void OnFirstActivated() override;

private:
    const PauseUIPanel* m_Pause = nullptr;
};

} // namespace brimful
