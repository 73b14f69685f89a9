// The web game: the page's canvas runs the game, and a few C functions let the page's script read
// what a player's device would show (window.brimful).

#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "app/web/WebGame.h"
#include "platform/web/WebFrameLoop.h"

namespace {

brimful::WebGame* g_Game = nullptr; // lives as long as the page

// The JavaScript in EM_JS and EM_ASM is not C++: clang-format would turn !== into != =.
// clang-format off
EM_JS(void, brimful_page_failed, (const char* message), {
    const text = UTF8ToString(message);
    if (typeof Module.brimfulFailed === "function") Module.brimfulFailed(text);
});

EM_JS(void, brimful_page_first_frame, (), {
    if (typeof Module.brimfulFirstFrame === "function") Module.brimfulFirstFrame();
});

void OnFrame(float realSeconds) {
    g_Game->Frame(realSeconds);
    if (g_Game->Frames() == 1) brimful_page_first_frame();
}

} // namespace

namespace brimful {
WebGame* BrowserGame() { return g_Game; }
} // namespace brimful

int main() {
    g_Game = new brimful::WebGame();
    std::string error;
    if (!g_Game->Open(error)) {
        std::fprintf(stderr, "brimful: %s\n", error.c_str());
        brimful_page_failed(error.c_str());
        return 1;
    }
    brimful::WebFrameLoop::Run(&OnFrame);
}
// clang-format on
