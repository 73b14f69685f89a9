#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace brimful {

class SoundClip;

// Plays sources through the browser's Web Audio: each clip is copied once into an audio buffer,
// each play is a buffer source through the source's gain and the master gain. Browsers keep audio
// silent until the page is touched, so the audio context itself is made at the first touch (making
// it at start slowed the page's first frame); until then one-shot sounds are dropped rather than all
// heard at once later, and looping ones (the music) wait and start with it. Music sources go through
// a gain of their own beside the master gain.
class WebAudioMixer : public AudioMixer {
public:
    WebAudioMixer();
    ~WebAudioMixer() override;
    WebAudioMixer(const WebAudioMixer&) = delete;
    WebAudioMixer& operator=(const WebAudioMixer&) = delete;

    void Play(SoundSource& source) override;
    void Stop(SoundSource& source) override;
    bool IsPlaying(const SoundSource& source) const override;
    void SetMasterVolume(float volume) override;
    float MasterVolume() const override { return m_MasterVolume; }
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return m_MusicVolume; }
    void Forget(SoundSource& source) override;

    // True when the browser gives the page an audio output at all.
    bool IsAvailable() const;
    // True once audio is allowed to sound (after the first touch).
    bool IsRunning() const;

private:
    struct ClipEntry {
        const SoundClip* clip;
        std::uint32_t fingerprint;
        int buffer;
    };
    // The browser's buffer holding the clip's samples, made on its first play.
    int BufferOf(const SoundClip& clip);
    static std::uint32_t Fingerprint(const SoundClip& clip);

    std::vector<ClipEntry> m_Clips;
    float m_MasterVolume = 1.0f;
    float m_MusicVolume = 1.0f;
};

} // namespace brimful
