#pragma once

namespace brimful {

class SoundSource;

// The device side of audio: plays and stops sources. Two channels: the master listener volume
// scales the sound effects, and the music channel (sources marked m_IsMusic) has its own volume,
// so the sound switch and the music switch act apart.
class AudioMixer {
public:
    virtual ~AudioMixer() = default;
    virtual void Play(SoundSource& source) = 0;
    virtual void Stop(SoundSource& source) = 0;
    virtual bool IsPlaying(const SoundSource& source) const = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;
    // A mixer that sounds nothing has no music to scale.
    virtual void SetMusicVolume(float) {}
    virtual float MusicVolume() const { return 1.0f; }
    // A source goes away: forget it.
    virtual void Forget(SoundSource& source) = 0;
};

} // namespace brimful
