#pragma once

#include "platform/Delegate.h"

namespace brimful {

// The browser's frame loop: one call per animation frame (requestAnimationFrame, so it follows
// the display's rate and stops while the page is hidden), given the real seconds since the last,
// at most kMaxFrameSeconds.
class WebFrameLoop {
public:
    using Body = Delegate<void(float realSeconds)>;

    // Starts the loop and never returns to the caller: the page runs it from now on.
    [[noreturn]] static void Run(Body body);
    // The first frame's length, when there is no previous frame to measure from.
    static constexpr float kFirstFrameSeconds = 1.0f / 60.0f;
    // The longest a frame counts: two physics steps, enough for a 30 Hz display or one missed
    // frame. A frame slower than that (a crowd the device cannot step in real time) drops the rest:
    // catching up would make the next frame slower still, until every frame ran the engine's most
    // steps. Under such a load the game plays slower than real time instead of stalling.
    static constexpr float kMaxFrameSeconds = 2.0f / 60.0f;
};

} // namespace brimful
