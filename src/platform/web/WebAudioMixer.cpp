#include "platform/web/WebAudioMixer.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"

namespace brimful {

namespace {

// The JavaScript in EM_JS and EM_ASM is not C++: clang-format would turn !== into != =.
// clang-format off
EM_JS(void, brimful_audio_init, (), {
    // The context is made at the first touch, not at start: making it costs the page's start tens
    // of milliseconds, and it could not sound before a touch anyway.
    const Context = window.AudioContext || window.webkitAudioContext;
    const audio = {context : null, master : null, music : null, buffers : [], voices : new Map(), waiting : new Map(),
                   available : typeof Context === "function", masterVolume : 1, musicVolume : 1};
    audio.running = function() { return audio.context !== null && audio.context.state === "running"; };
    audio.open = function() {
        if (audio.context !== null || !audio.available) return;
        try {
            audio.context = new Context();
            audio.master = audio.context.createGain();
            audio.master.gain.value = audio.masterVolume;
            audio.master.connect(audio.context.destination);
            audio.music = audio.context.createGain();
            audio.music.gain.value = audio.musicVolume;
            audio.music.connect(audio.master);
        } catch (e) {
            audio.context = null;
            audio.master = null;
            audio.music = null;
            audio.available = false;
            return;
        }
        // The loops asked for before (the music) start now.
        const waiting = Array.from(audio.waiting.entries());
        audio.waiting.clear();
        // (No destructuring here: Emscripten's minifier of this version drops it.)
        for (const entry of waiting) {
            const w = entry[1];
            audio.start(entry[0], w.buffer, w.volume, w.loop, w.music);
        }
    };
    audio.resume = function() {
        if (audio.context !== null && audio.context.state !== "running" && audio.context.state !== "closed") {
            audio.context.resume().catch(function() {});
        }
    };
    // A clip's samples wait as they are until there is a context to make its buffer in.
    audio.buffer = function(index) {
        const entry = audio.buffers[index];
        if (entry === undefined || entry instanceof AudioBuffer) return entry;
        const buffer = audio.context.createBuffer(1, entry.samples.length, entry.rate);
        buffer.getChannelData(0).set(entry.samples);
        audio.buffers[index] = buffer;
        return buffer;
    };
    audio.stop = function(key) {
        audio.waiting.delete(key);
        const voice = audio.voices.get(key);
        if (voice === undefined) return;
        audio.voices.delete(key);
        voice.onended = null;
        try {
            voice.stop();
        } catch (e) {
        }
        voice.disconnect();
    };
    audio.start = function(key, index, volume, loop, music) {
        const voice = audio.context.createBufferSource();
        voice.buffer = audio.buffer(index);
        voice.loop = loop !== 0;
        const channel = music !== 0 ? audio.music : audio.master;
        let target = channel;
        if (volume !== 1) {
            const gain = audio.context.createGain();
            gain.gain.value = volume;
            gain.connect(channel);
            target = gain;
        }
        voice.connect(target);
        voice.onended = function() {
            if (audio.voices.get(key) === voice) audio.voices.delete(key);
            target !== channel && target.disconnect();
        };
        audio.voices.set(key, voice);
        voice.start();
    };
    // Browsers let audio start only inside a user gesture: every gesture tries until it runs.
    const gestures = ["touchend", "mousedown", "pointerup", "keydown"];
    const onGesture = function() {
        audio.open();
        audio.resume();
        if (!audio.available || audio.running()) {
            for (const name of gestures) window.removeEventListener(name, onGesture, true);
        }
    };
    if (audio.available) {
        for (const name of gestures) window.addEventListener(name, onGesture, true);
        // Silent while the page is hidden (another app, a locked phone); back when it shows again.
        let wasRunning = false;
        document.addEventListener("visibilitychange", function() {
            if (audio.context === null || audio.context.state === "closed") return;
            if (document.hidden) {
                wasRunning = audio.running();
                if (wasRunning) audio.context.suspend().catch(function() {});
            } else if (wasRunning) {
                audio.resume();
            }
        });
    }
    Module.brimfulAudio = audio;
});

EM_JS(int, brimful_audio_available, (), { return Module.brimfulAudio.available ? 1 : 0; });
EM_JS(int, brimful_audio_running, (), { return Module.brimfulAudio.running() ? 1 : 0; });

EM_JS(int, brimful_audio_make_buffer, (const float* samples, int count, int sampleRate), {
    const audio = Module.brimfulAudio;
    if (!audio.available || count <= 0) return -1;
    audio.buffers.push({samples : HEAPF32.slice(samples >> 2, (samples >> 2) + count), rate : sampleRate});
    return audio.buffers.length - 1;
});

EM_JS(void, brimful_audio_play, (int key, int buffer, float volume, int loop, int music), {
    const audio = Module.brimfulAudio;
    audio.stop(key);
    if (!audio.available || buffer < 0) return;
    if (!loop && !audio.running()) return;
    // A loop asked for before the first touch waits for the context.
    if (audio.context === null) {
        audio.waiting.set(key, {buffer : buffer, volume : volume, loop : loop, music : music});
        return;
    }
    audio.start(key, buffer, volume, loop, music);
});

EM_JS(void, brimful_audio_stop, (int key), { Module.brimfulAudio.stop(key); });
EM_JS(int, brimful_audio_playing, (int key), {
    const audio = Module.brimfulAudio;
    return audio.voices.has(key) || audio.waiting.has(key) ? 1 : 0;
});

EM_JS(void, brimful_audio_set_master, (float volume), {
    const audio = Module.brimfulAudio;
    audio.masterVolume = volume;
    if (audio.master !== null) audio.master.gain.value = volume;
});

EM_JS(void, brimful_audio_set_music, (float volume), {
    const audio = Module.brimfulAudio;
    audio.musicVolume = volume;
    if (audio.music !== null) audio.music.gain.value = volume;
});

EM_JS(void, brimful_audio_close, (), {
    const audio = Module.brimfulAudio;
    for (const key of Array.from(audio.voices.keys())) audio.stop(key);
    audio.waiting.clear();
    audio.buffers = [];
    if (audio.context !== null) audio.context.close().catch(function() {});
    audio.context = null;
    audio.master = null;
    audio.music = null;
    audio.available = false;
});

// A source's key on the page side: its address (wasm32 addresses fit an int).
int KeyOf(const SoundSource& source) { return static_cast<int>(reinterpret_cast<std::uintptr_t>(&source)); }

} // namespace

WebAudioMixer::WebAudioMixer() {
    brimful_audio_init();
    m_Clips.reserve(64);
}

WebAudioMixer::~WebAudioMixer() { brimful_audio_close(); }

std::uint32_t WebAudioMixer::Fingerprint(const SoundClip& clip) {
    // Clips go away with their scene and a new one may take the same address: the entry is known
    // again only when the length, rate and a sample of the contents also match.
    const auto& samples = clip.Samples();
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash](std::uint32_t value) {
        hash ^= value;
        hash *= 16777619u;
    };
    mix(static_cast<std::uint32_t>(samples.size()));
    mix(static_cast<std::uint32_t>(clip.SampleRate()));
    for (char c : clip.Name()) mix(static_cast<unsigned char>(c));
    constexpr std::size_t kProbes = 32;
    // Spreads the probes evenly over the clip: 3200 samples are read at 0, 100, 200 and so on up
    // to 3100. A clip shorter than 32 samples has some read more than once, and an empty one is
    // skipped.
    for (std::size_t i = 0; i < kProbes && !samples.empty(); ++i) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &samples[i * samples.size() / kProbes], sizeof bits);
        mix(bits);
    }
    return hash;
}

int WebAudioMixer::BufferOf(const SoundClip& clip) {
    const std::uint32_t fingerprint = Fingerprint(clip);
    for (const ClipEntry& entry : m_Clips)
        if (entry.clip == &clip && entry.fingerprint == fingerprint) return entry.buffer;
    const int buffer = brimful_audio_make_buffer(clip.Samples().data(), static_cast<int>(clip.Samples().size()),
                                                 clip.SampleRate());
    // An entry with this address but another fingerprint belongs to an earlier clip, so it is
    // dropped, leaving one entry per address. A result of -1 is kept too, and playing it is
    // silent.
    std::erase_if(m_Clips, [&clip](const ClipEntry& entry) { return entry.clip == &clip; });
    m_Clips.push_back({&clip, fingerprint, buffer});
    return buffer;
}

void WebAudioMixer::Play(SoundSource& source) {
    const SoundClip* clip = source.Clip();
    // A source that has lost its clip still has to silence whatever it was playing before.
    if (clip == nullptr) {
        brimful_audio_stop(KeyOf(source));
        return;
    }
    brimful_audio_play(KeyOf(source), BufferOf(*clip), std::clamp(source.m_Volume, 0.0f, 1.0f), source.m_Loop ? 1 : 0,
                       source.m_IsMusic ? 1 : 0);
}

void WebAudioMixer::Stop(SoundSource& source) { brimful_audio_stop(KeyOf(source)); }

// A loop waiting for audio to be allowed already counts as playing, though nothing is heard yet.
bool WebAudioMixer::IsPlaying(const SoundSource& source) const { return brimful_audio_playing(KeyOf(source)) != 0; }

void WebAudioMixer::SetMasterVolume(float volume) {
    // The clamped value is kept even without audio, so the getter answers the same either way: 1.4
    // is stored as 1.
    m_MasterVolume = std::clamp(volume, 0.0f, 1.0f);
    brimful_audio_set_master(m_MasterVolume);
}

void WebAudioMixer::SetMusicVolume(float volume) {
    m_MusicVolume = std::clamp(volume, 0.0f, 1.0f);
    brimful_audio_set_music(m_MusicVolume);
}

// Voices are keyed by address, so a source must be forgotten before its memory is reused, or a new
// source there would appear to be playing the old one's sound.
void WebAudioMixer::Forget(SoundSource& source) { brimful_audio_stop(KeyOf(source)); }

bool WebAudioMixer::IsAvailable() const { return brimful_audio_available() != 0; }

bool WebAudioMixer::IsRunning() const { return brimful_audio_running() != 0; }

} // namespace brimful
// clang-format on
