#pragma once

#include "platform/scene/Component.h"

namespace brimful {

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

    void Describe(FieldVisitor& v) override;
    // Bound to the music button.
    void ChangeMusicStatus();
    void SetMusic();

protected:
    void OnFirstActivated() override;
};

} // namespace brimful
