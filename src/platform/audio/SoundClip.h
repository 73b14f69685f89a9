/*
 * Holds samples with their rate and works out the length in seconds from the two.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brimful {

// A sound asset: mono samples from -1 to 1 at a sample rate.
class SoundClip {
public:
    SoundClip(std::string name, std::vector<float> samples, int sampleRate = 44100)
        : m_Name(std::move(name)), m_Samples(std::move(samples)), m_SampleRate(sampleRate) {}
    const std::string& Name() const { return m_Name; }
    const std::vector<float>& Samples() const { return m_Samples; }
    int SampleRate() const { return m_SampleRate; }
    float Seconds() const {
        // 22050 samples at 44100 give 0.5 s; a rate of zero or less gives 0 instead of a division
        // by zero.
        return m_SampleRate > 0 ? static_cast<float>(m_Samples.size()) / m_SampleRate : 0;
    }

private:
    std::string m_Name;
    std::vector<float> m_Samples;
    int m_SampleRate;
};

} // namespace brimful
