#include "platform/web/WebHaptics.h"

#include <emscripten/emscripten.h>

namespace brimful {

namespace {

// The JavaScript in EM_JS and EM_ASM is not C++: clang-format would turn !== into != =.
// clang-format off
EM_JS(void, brimful_vibrate, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return;
    const steps = [];
    for (let i = 0; i < count; ++i) steps.push(HEAP32[(pattern >> 2) + i]);
    try {
        navigator.vibrate(steps);
    } catch (e) {
        // Some browsers refuse before the first touch; nothing to feel then.
    }
});

template <int N> void Vibrate(const int (&pattern)[N]) { brimful_vibrate(pattern, N); }

} // namespace

void WebHaptics::Play(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection: Vibrate(kSelection); break;
    case HapticPreset::Success: Vibrate(kSuccess); break;
    case HapticPreset::Failure: Vibrate(kFailure); break;
    }
}

} // namespace brimful
// clang-format on
