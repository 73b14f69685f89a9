#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// The sound switch: the stored "SoundStatus" sets the master volume of everything the game plays.
class AudioManager : public Component {
    BRIMFUL_COMPONENT(AudioManager)
public:
    SceneNode* m_DisableSoundImage = nullptr;

    void Describe(FieldVisitor& v) override;
    // Bound to the sound button.
    void ChangeSoundStatus();
    void SetSounds();

protected:
    void OnFirstActivated() override;
};

} // namespace brimful
