#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace brimful {

class SoundClip;

// Makes a clip from a small recipe, so the game ships no sound files. A recipe is one tone or a
// list of notes:
//   {"wave": "sine|triangle|square|saw|noise", "seconds": 0.12, "from": 880, "to": 440,
//    "volume": 0.4, "attack": 0.005, "release": 0.08}
//   {"wave": "triangle", "volume": 0.4, "notes": [[523.3, 0.0, 0.12], [659.3, 0.12, 0.12]]}
// (a note is [frequency Hz, start s, length s]), or layers of those summed, cut or padded to an exact
// length so a tune loops on the beat (at most 8 layers, 16 s):
//   {"layers": [{"wave": "sine", "notes": [...]}, {"wave": "triangle", "notes": [...]}], "length": 9.6}
// Any recipe may say "rate": 22050 to be made at half the sample rate (the mixers resample).
// Unknown or bad values fall back to defaults.
class SoundSynthesizer {
public:
    static constexpr int kSampleRate = 44100;
    static std::unique_ptr<SoundClip> Make(const std::string& name, const nlohmann::json& recipe);
};

} // namespace brimful
