#include "platform/audio/SoundSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/SoundClip.h"

namespace brimful {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxSeconds = 16.0;
// A tune at half the rate may play longer before it loops: a minute and more of music.
constexpr double kMaxTuneSeconds = 80.0;

double MostSeconds(double rate) {
    return rate < SoundSynthesizer::kSampleRate ? kMaxTuneSeconds : kMaxSeconds;
}
constexpr int kMaxLayers = 8;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

Wave ReadWave(const nlohmann::json& r) {
    // A missing wave gives sine, as does an unknown name below, but value() throws when the entry
    // is there and is not a string.
    const std::string w = r.value("wave", std::string("sine"));
    if (w == "triangle") return Wave::Triangle;
    if (w == "square") return Wave::Square;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    return Wave::Sine;
}

double Number(const nlohmann::json& r, const char* key, double fallback, double lo, double hi) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    // A number out of range is clamped, while a missing, non-numeric or infinite one gives the
    // fallback, which is returned unclamped.
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// The sine of a fraction of a turn (0 to 1): a polynomial on a quarter turn, within 1e-9 of
// std::sin, and several times cheaper, so the minute of music made at start costs far less.
double SineOfTurn(double t) {
    double sign = 1;
    if (t >= 0.5) {
        t -= 0.5;
        sign = -1;
    }
    if (t > 0.25) t = 0.5 - t;
    const double x = 2 * kPi * t, x2 = x * x;
    // Taylor to the x^13 term: on [0, pi/2] the next term is below 7e-10.
    const double p =
        1 + x2 * (-1.0 / 6 +
                  x2 * (1.0 / 120 + x2 * (-1.0 / 5040 +
                                          x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800 + x2 / 6227020800.0)))));
    return sign * x * p;
}

// One wave's value at a phase (in turns); noise keeps its state between calls.
template <Wave kWave> double Oscillator(double phase, std::uint32_t& noise) {
    const double t = phase - std::floor(phase);
    if constexpr (kWave == Wave::Sine) return SineOfTurn(t);
    if constexpr (kWave == Wave::Triangle) return 1 - 4 * std::fabs(t - 0.5);
    if constexpr (kWave == Wave::Square) return t < 0.5 ? 0.7 : -0.7;
    if constexpr (kWave == Wave::Saw) return 2 * t - 1;
    if constexpr (kWave == Wave::Noise) {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    return 0;
}

// Adds one tone with a linear pitch sweep and an attack/release envelope. The phase at sample i is
// the sum of the frequencies so far over the rate, written in closed form: no sample waits for the
// one before, so the loop runs at the processor's full width.
template <Wave kWave>
void AddToneOf(std::vector<float>& out, double rate, double start, double length, double from, double to,
               double volume, double attack, double release) {
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    const double perSample = 1.0 / rate;
    const double step = from * perSample;
    const double sweep = (to - from) / (std::max(length, 1e-6) * rate * rate) * 0.5;
    std::uint32_t noise = 12345u;
    float* samples = out.data() + first;
    for (std::size_t i = 0; i < count; ++i) {
        const double n = static_cast<double>(i);
        const double t = n * perSample;
        const double phase = (n + 1) * step + sweep * n * (n + 1);
        double env = 1;
        if (attack > 0 && t < attack) env = t / attack;
        const double left = length - t;
        if (release > 0 && left < release) env = std::min(env, left / release);
        samples[i] += static_cast<float>(volume * env * Oscillator<kWave>(phase, noise));
    }
}

void AddTone(std::vector<float>& out, double rate, Wave wave, double start, double length, double from,
             double to, double volume, double attack, double release) {
    switch (wave) {
    case Wave::Sine:
        return AddToneOf<Wave::Sine>(out, rate, start, length, from, to, volume, attack, release);
    case Wave::Triangle:
        return AddToneOf<Wave::Triangle>(out, rate, start, length, from, to, volume, attack, release);
    case Wave::Square:
        return AddToneOf<Wave::Square>(out, rate, start, length, from, to, volume, attack, release);
    case Wave::Saw:
        return AddToneOf<Wave::Saw>(out, rate, start, length, from, to, volume, attack, release);
    case Wave::Noise:
        return AddToneOf<Wave::Noise>(out, rate, start, length, from, to, volume, attack, release);
    }
}

// Adds one recipe's tones to the samples.
void AddRecipe(std::vector<float>& samples, double rate, const nlohmann::json& recipe) {
    const Wave wave = ReadWave(recipe);
    const double volume = Number(recipe, "volume", 0.4, 0, 1);
    const double attack = Number(recipe, "attack", 0.005, 0, 1);
    const double release = Number(recipe, "release", 0.05, 0, 2);
    if (auto notes = recipe.find("notes"); notes != recipe.end() && notes->is_array()) {
        for (const auto& n : *notes) {
            if (!n.is_array() || n.size() != 3 || !n[0].is_number() || !n[1].is_number() || !n[2].is_number())
                continue;
            const double f = std::clamp(n[0].get<double>(), 20.0, 12000.0);
            const double start = std::clamp(n[1].get<double>(), 0.0, MostSeconds(rate));
            const double length = std::clamp(n[2].get<double>(), 0.0, MostSeconds(rate) - start);
            AddTone(samples, rate, wave, start, length, f, f, volume, attack, release);
        }
    } else {
        const double seconds = Number(recipe, "seconds", 0.1, 0, MostSeconds(rate));
        const double from = Number(recipe, "from", 440, 20, 12000);
        const double to = Number(recipe, "to", from, 20, 12000);
        AddTone(samples, rate, wave, 0, seconds, from, to, volume, attack, release);
    }
}

} // namespace

std::unique_ptr<SoundClip> SoundSynthesizer::Make(const std::string& name, const nlohmann::json& recipe) {
    std::vector<float> samples;
    int rate = kSampleRate;
    if (recipe.is_object()) {
        // A long tune without high notes is made at half the rate: half the time and the memory.
        constexpr int kHalfRate = kSampleRate / 2;
        if (Number(recipe, "rate", kSampleRate, 0, kSampleRate) == kHalfRate) rate = kHalfRate;
        if (auto layers = recipe.find("layers"); layers != recipe.end() && layers->is_array()) {
            int made = 0;
            for (const auto& layer : *layers)
                if (layer.is_object() && made++ < kMaxLayers) AddRecipe(samples, rate, layer);
            // A tune that loops keeps its exact length, so the loop keeps the beat.
            if (auto length = recipe.find("length"); length != recipe.end() && length->is_number())
                samples.resize(
                    static_cast<std::size_t>(Number(recipe, "length", 0, 0, MostSeconds(rate)) * rate), 0.0f);
        } else {
            AddRecipe(samples, rate, recipe);
        }
    }
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return std::make_unique<SoundClip>(name, std::move(samples), rate);
}

} // namespace brimful
