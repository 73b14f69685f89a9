#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/audio/AudioMixer.h"

namespace brimful {

// Plays sources on the default SDL audio output: one device, mono float samples, a fixed pool of
// voices summed in the device's callback (clip sample x source volume x master volume, clamped).
// A source has at most one voice: playing it again starts its clip over. When every voice is busy,
// a new play takes the sound effect that started longest ago; music voices are never taken. Music
// sources are scaled by the music volume as well as the master volume. The callback reads only the pool,
// never a source, and allocates nothing; the game thread changes the pool under the device's lock.
//
// Until Open succeeds nothing drives the voices but calls to Mix. When no device can be opened
// the mixer stays silent: plays are dropped and nothing is ever playing.
class SdlAudioMixer : public AudioMixer {
public:
    static constexpr int kVoices = 32;
    static constexpr int kSampleRate = 44100;
    static constexpr int kBufferFrames = 512; // about 12 ms: short enough for a shot to sound at once

    SdlAudioMixer();
    ~SdlAudioMixer() override;
    SdlAudioMixer(const SdlAudioMixer&) = delete;
    SdlAudioMixer& operator=(const SdlAudioMixer&) = delete;

    // Opens the default output and starts it. False when there is none; the reason is in Error()
    // and the mixer runs silently from then on.
    bool Open();
    bool IsOpen() const { return m_Device != 0; }
    bool IsSilent() const { return m_Silent; }
    const std::string& Error() const { return m_Error; }

    void Play(SoundSource& source) override;
    void Stop(SoundSource& source) override;
    bool IsPlaying(const SoundSource& source) const override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return m_MasterVolume; }
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return m_MusicVolume; }
    void Forget(SoundSource& source) override;

    // Writes the next `frames` samples of every playing voice, summed, into `out`, and moves the
    // voices on; voices that reach the end of a clip that does not loop stop.
    void Mix(float* out, int frames);
    int PlayingVoices() const;

private:
    struct Voice {
        const SoundSource* m_Source = nullptr; // compared only: the callback never reads a source
        const float* m_Samples = nullptr;
        std::size_t m_Count = 0;
        double m_Position = 0; // in clip samples
        double m_Step = 1;     // clip samples per output sample
        float m_Volume = 1;
        bool m_Loop = false;
        bool m_IsMusic = false;
        std::uint64_t m_Started = 0;
    };

    class Lock; // holds the device's lock while the pool changes
    static void Callback(void* mixer, std::uint8_t* stream, int bytes);
    Voice* VoiceOf(const SoundSource& source);
    const Voice* VoiceOf(const SoundSource& source) const;
    Voice& FreeOrOldestVoice();

    std::array<Voice, kVoices> m_Voices{};
    std::uint64_t m_Plays = 0;
    float m_MasterVolume = 1.0f;
    float m_MusicVolume = 1.0f;
    std::uint32_t m_Device = 0;
    int m_DeviceRate = kSampleRate;
    bool m_Silent = false;
    bool m_OwnsAudio = false;
    std::string m_Error;
};

} // namespace brimful
