/*
 * Mixes sound sources into one mono float stream that SDL pulls through a callback on its audio
 * thread. Play copies what the callback needs from a source and its clip into a voice, and Mix
 * then advances the voices without touching the source. The voice pool and the two volumes are
 * shared between threads, so the public methods change them under Lock. Mix takes no lock itself,
 * because SDL already holds the device lock around the callback. A voice is free exactly when its
 * source pointer is null.
 */
#include "platform/desktop/SdlAudioMixer.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"

namespace brimful {

namespace {

// Sound libraries tried on the way to a device (ALSA on a machine without a sound card) write
// their own complaints to standard error; the game says in one line whether it has sound.
class QuietStandardError {
public:
    // Points descriptor 2 at /dev/null for the object's lifetime. If either dup or open fails,
    // standard error is left as it was.
    QuietStandardError() {
        std::fflush(stderr);
        m_Saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_Saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        // Flushed while the descriptor still leads to /dev/null, so text buffered in the meantime
        // is dropped rather than printed after the restore.
        std::fflush(stderr);
        if (m_Saved < 0) return;
        dup2(m_Saved, STDERR_FILENO);
        close(m_Saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_Saved = -1;
};

} // namespace

class SdlAudioMixer::Lock {
public:
    // Before a device is open there is no callback to keep out, so id 0 locks nothing. The id is
    // copied so that the unlock matches the lock.
    explicit Lock(const SdlAudioMixer& mixer) : m_Device(mixer.m_Device) {
        if (m_Device != 0) SDL_LockAudioDevice(m_Device);
    }
    ~Lock() {
        if (m_Device != 0) SDL_UnlockAudioDevice(m_Device);
    }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    SDL_AudioDeviceID m_Device;
};

SdlAudioMixer::SdlAudioMixer() = default;

SdlAudioMixer::~SdlAudioMixer() {
    // Closing the device ends the callback, which uses this object, before the members are
    // destroyed.
    if (m_Device != 0) SDL_CloseAudioDevice(m_Device);
    if (m_OwnsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioMixer::Open() {
    if (m_Device != 0) return true;
    QuietStandardError quiet;
    // Set once the subsystem has started, so a retry after a failed device open does not start it
    // a second time.
    if (!m_OwnsAudio) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            m_Error = std::string("cannot start SDL audio: ") + SDL_GetError();
            m_Silent = true;
            return false;
        }
        m_OwnsAudio = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioMixer::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts our mono floats to whatever the device wants.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        m_Error = std::string("cannot open an audio output: ") + SDL_GetError();
        m_Silent = true;
        return false;
    }
    // Voices are made silent first: sources played before the device existed never sounded.
    for (Voice& voice : m_Voices) voice = Voice{};
    m_DeviceRate = obtained.freq > 0 ? obtained.freq : kSampleRate;
    m_Device = device;
    m_Silent = false;
    SDL_PauseAudioDevice(m_Device, 0);
    return true;
}

void SdlAudioMixer::Callback(void* mixer, std::uint8_t* stream, int bytes) {
    static_cast<SdlAudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream),
                                            bytes / static_cast<int>(sizeof(float)));
}

SdlAudioMixer::Voice* SdlAudioMixer::VoiceOf(const SoundSource& source) {
    for (Voice& voice : m_Voices)
        if (voice.m_Source == &source) return &voice;
    return nullptr;
}

const SdlAudioMixer::Voice* SdlAudioMixer::VoiceOf(const SoundSource& source) const {
    for (const Voice& voice : m_Voices)
        if (voice.m_Source == &source) return &voice;
    return nullptr;
}

// Returns the first free voice, or else the sound effect with the lowest start number: among busy
// voices started as plays 5 (music), 7 and 9, the one from 7 is taken.
SdlAudioMixer::Voice& SdlAudioMixer::FreeOrOldestVoice() {
    Voice* oldest = nullptr;
    for (Voice& voice : m_Voices) {
        if (voice.m_Source == nullptr) return voice;
        if (voice.m_IsMusic) continue; // a flood of hits never cuts the tune
        if (oldest == nullptr || voice.m_Started < oldest->m_Started) oldest = &voice;
    }
    return oldest != nullptr ? *oldest : m_Voices[0];
}

void SdlAudioMixer::Play(SoundSource& source) {
    if (m_Silent) return;
    const SoundClip* clip = source.Clip();
    Lock lock(*this);
    Voice* voice = VoiceOf(source);
    // Playing a source whose clip is missing or empty stops what it played before. It also keeps
    // m_Count above zero for each voice in use, which the fmod in Mix depends on.
    if (clip == nullptr || clip->Samples().empty()) {
        if (voice != nullptr) *voice = Voice{};
        return;
    }
    if (voice == nullptr) voice = &FreeOrOldestVoice();
    voice->m_Source = &source;
    // The voice keeps a bare pointer into the clip, so the samples must stay in place until the
    // voice ends or is forgotten.
    voice->m_Samples = clip->Samples().data();
    voice->m_Count = clip->Samples().size();
    voice->m_Position = 0;
    // A 22050 Hz clip on a 44100 Hz device gets a step of 0.5, so each clip sample spans two
    // output samples.
    voice->m_Step = clip->SampleRate() > 0 ? static_cast<double>(clip->SampleRate()) / m_DeviceRate : 1.0;
    // Volume, loop and music flags are copied here; later changes to the source are heard from its
    // next Play.
    voice->m_Volume = std::clamp(source.m_Volume, 0.0f, 1.0f);
    voice->m_Loop = source.m_Loop;
    voice->m_IsMusic = source.m_IsMusic;
    voice->m_Started = ++m_Plays;
}

void SdlAudioMixer::Stop(SoundSource& source) {
    Forget(source);
}

bool SdlAudioMixer::IsPlaying(const SoundSource& source) const {
    Lock lock(*this);
    return VoiceOf(source) != nullptr;
}

void SdlAudioMixer::SetMasterVolume(float volume) {
    // NaN would pass through clamp and spoil the whole mix, so a volume that is not finite becomes
    // 0.
    const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Lock lock(*this);
    m_MasterVolume = clamped;
}

void SdlAudioMixer::SetMusicVolume(float volume) {
    const float clamped = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Lock lock(*this);
    m_MusicVolume = clamped;
}

// Voices are matched by the source's address, so a source should be forgotten before its memory
// can be reused by another.
void SdlAudioMixer::Forget(SoundSource& source) {
    Lock lock(*this);
    if (Voice* voice = VoiceOf(source)) *voice = Voice{};
}

int SdlAudioMixer::PlayingVoices() const {
    Lock lock(*this);
    return static_cast<int>(std::count_if(m_Voices.begin(), m_Voices.end(),
                                          [](const Voice& voice) { return voice.m_Source != nullptr; }));
}

void SdlAudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + std::max(frames, 0), 0.0f);
    for (Voice& voice : m_Voices) {
        if (voice.m_Source == nullptr) continue;
        const float gain = voice.m_Volume * m_MasterVolume * (voice.m_IsMusic ? m_MusicVolume : 1.0f);
        const double length = static_cast<double>(voice.m_Count);
        for (int i = 0; i < frames; ++i) {
            if (voice.m_Position >= length) {
                if (!voice.m_Loop) {
                    voice = Voice{};
                    break;
                }
                // fmod keeps the fraction across the seam: position 100.25 in a clip of 100
                // samples continues at 0.25, not 0.
                voice.m_Position = std::fmod(voice.m_Position, length);
            }
            const std::size_t at = static_cast<std::size_t>(voice.m_Position);
            const float fraction = static_cast<float>(voice.m_Position - static_cast<double>(at));
            float sample = voice.m_Samples[at];
            // Linear interpolation: position 3.25 gives three quarters of sample 3 and one quarter
            // of sample 4. Past the last sample a loop blends into sample 0, other clips into
            // silence.
            if (fraction > 0) {
                const std::size_t next = at + 1;
                const float following =
                    next < voice.m_Count ? voice.m_Samples[next] : (voice.m_Loop ? voice.m_Samples[0] : 0.0f);
                sample += (following - sample) * fraction;
            }
            out[i] += sample * gain;
            voice.m_Position += voice.m_Step;
        }
        // A clip that ends exactly at the end of this buffer is done now, not one buffer later.
        if (voice.m_Source != nullptr && !voice.m_Loop && voice.m_Position >= length) voice = Voice{};
    }
    // Clamped after all voices are summed: two samples of 0.8 add up to 1.6 and leave as 1.0.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace brimful
