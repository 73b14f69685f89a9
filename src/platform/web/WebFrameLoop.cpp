#include "platform/web/WebFrameLoop.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace brimful {

namespace {

struct LoopState {
    WebFrameLoop::Body body;
    double last = -1; // milliseconds
};

LoopState g_Loop;

void OnAnimationFrame() {
    const double now = emscripten_get_now();
    const float seconds =
        g_Loop.last < 0 ? WebFrameLoop::kFirstFrameSeconds : static_cast<float>((now - g_Loop.last) / 1000.0);
    g_Loop.last = now;
    g_Loop.body(seconds);
}

} // namespace

void WebFrameLoop::Run(Body body) {
    g_Loop.body = body;
    emscripten_set_main_loop(&OnAnimationFrame, 0, EM_TRUE);
    std::abort(); // not reached: the loop above unwinds to the page
}

} // namespace brimful
