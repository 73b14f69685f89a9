#pragma once

namespace brimful {

class SoundSource;

// The device side of audio: plays and stops sources. The master listener volume scales everything
// the game plays (the sound switch); the music channel (sources marked m_IsMusic) has a volume of its
// own under it (the music switch), so music can be off while effects play, never the reverse.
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
