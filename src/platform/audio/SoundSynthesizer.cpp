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
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

double Oscillator(Wave wave, double phase, std::uint32_t& noise) {
    const double t = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * kPi * t);
    case Wave::Triangle:
        return 1 - 4 * std::fabs(t - 0.5);
    case Wave::Square:
        return t < 0.5 ? 0.7 : -0.7;
    case Wave::Saw:
        return 2 * t - 1;
    case Wave::Noise:
        noise = noise * 1664525u + 1013904223u;
        return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
    return 0;
}

// Adds one tone with a linear pitch sweep and an attack/release envelope.
void AddTone(std::vector<float>& out, double rate, Wave wave, double start, double length, double from,
             double to, double volume, double attack, double release) {
    const auto first = static_cast<std::size_t>(start * rate);
    const auto count = static_cast<std::size_t>(length * rate);
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    double phase = 0;
    std::uint32_t noise = 12345u;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = from + (to - from) * (t / std::max(length, 1e-6));
        phase += f / rate;
        double env = 1;
        if (attack > 0 && t < attack) env = t / attack;
        const double left = length - t;
        if (release > 0 && left < release) env = std::min(env, left / release);
        out[first + i] += static_cast<float>(volume * env * Oscillator(wave, phase, noise));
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
