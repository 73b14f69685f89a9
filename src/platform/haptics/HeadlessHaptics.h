#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/haptics/HapticsService.h"

namespace brimful {

// Haptics without a device: records each preset played, so tests can assert on them.
class HeadlessHaptics : public HapticsBackend {
public:
    // Room made at once, so recording during play allocates nothing.
    static constexpr std::size_t kReservedRecords = 1024;

    HeadlessHaptics() { m_Played.reserve(kReservedRecords); }
    void Play(HapticPreset preset) override { m_Played.push_back(preset); }

    const std::vector<HapticPreset>& Played() const { return m_Played; }
    int Count(HapticPreset preset) const {
        return static_cast<int>(std::count(m_Played.begin(), m_Played.end(), preset));
    }
    void Clear() { m_Played.clear(); }

private:
    std::vector<HapticPreset> m_Played;
};

} // namespace brimful
