#pragma once

#include "platform/Delegate.h"

namespace brimful {

// The browser's frame loop: one call per animation frame (requestAnimationFrame, so it follows
// the display's rate and stops while the page is hidden), given the real seconds since the last.
class WebFrameLoop {
public:
    using Body = Delegate<void(float realSeconds)>;

    // Starts the loop and never returns to the caller: the page runs it from now on.
    [[noreturn]] static void Run(Body body);
    // The first frame's length, when there is no previous frame to measure from.
    static constexpr float kFirstFrameSeconds = 1.0f / 60.0f;
};

} // namespace brimful
