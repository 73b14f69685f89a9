#pragma once

namespace brimful {

class SoundSource;

// The device side of audio: plays and stops sources, and holds the master listener volume that
// scales everything the game plays.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    virtual void Play(SoundSource& source) = 0;
    virtual void Stop(SoundSource& source) = 0;
    virtual bool IsPlaying(const SoundSource& source) const = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;
    // A source goes away: forget it.
    virtual void Forget(SoundSource& source) = 0;
};

} // namespace brimful
