#pragma once

#include <cstddef>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace brimful {

class SoundClip;

// Audio without a device: records each play and stop so tests can assert on them. A source plays
// from Play until Stop, until it goes away, or, when Advance is used, until its clip has run out
// (a looping source plays on).
class HeadlessAudio : public AudioMixer {
public:
    struct PlayRecord {
        const SoundSource* m_Source;
        const SoundClip* m_Clip;
        float m_Volume;       // the source's own volume at the time
        float m_MasterVolume; // the master volume at the time
        float m_MusicVolume;  // the music channel's volume at the time
    };

    // Room for this many records is made at once, so recording during play allocates nothing.
    static constexpr std::size_t kReservedRecords = 4096;

    HeadlessAudio();

    void Play(SoundSource& source) override;
    void Stop(SoundSource& source) override;
    bool IsPlaying(const SoundSource& source) const override;
    void SetMasterVolume(float volume) override { m_MasterVolume = volume; }
    float MasterVolume() const override { return m_MasterVolume; }
    void SetMusicVolume(float volume) override { m_MusicVolume = volume; }
    float MusicVolume() const override { return m_MusicVolume; }
    void Forget(SoundSource& source) override;

    // Lets this much time pass for the sources that are playing.
    void Advance(float seconds);

    const std::vector<PlayRecord>& Plays() const { return m_Plays; }
    const std::vector<const SoundSource*>& Stops() const { return m_Stops; }
    // Plays of one source, or of one clip, so far.
    int PlayCount(const SoundSource& source) const;
    int PlayCount(const SoundClip& clip) const;
    void ClearRecords();

private:
    struct Voice {
        const SoundSource* m_Source;
        float m_SecondsLeft;
        bool m_Loop;
    };

    std::vector<PlayRecord> m_Plays;
    std::vector<const SoundSource*> m_Stops;
    std::vector<Voice> m_Voices;
    float m_MasterVolume = 1.0f;
    float m_MusicVolume = 1.0f;
};

} // namespace brimful
