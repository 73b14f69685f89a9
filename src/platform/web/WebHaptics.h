#pragma once

#include "platform/haptics/HapticsService.h"

namespace brimful {

// Vibration through the browser's navigator.vibrate, where there is one (most Android browsers);
// elsewhere, and when the page has not been touched yet, presets are silently not felt.
class WebHaptics : public HapticsBackend {
public:
    void Play(HapticPreset preset) override;

    // Pulse lengths and pauses, in milliseconds, alternating.
    static constexpr int kSelection[] = {12};
    static constexpr int kSuccess[] = {30, 60, 45};
    static constexpr int kFailure[] = {70, 50, 70};
};

} // namespace brimful
