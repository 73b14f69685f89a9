#pragma once

#include <memory>
#include <string>

#include "app/common/GameRuntime.h"
#include "app/web/BrowserProbe.h"
#include "platform/gl/GlRenderer.h"
#include "platform/web/LocalStorageSettingsStore.h"
#include "platform/web/WebAudioMixer.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebTouchInput.h"

namespace brimful {

// The game in a browser page: the canvas and its WebGL 2 context, the renderer, Web Audio, local
// storage, vibration and touches wired to the runtime, one engine frame and one render per
// animation frame.
class WebGame {
public:
    static constexpr const char* kContentRoot = "/content";
    static constexpr const char* kFontPath = "/fonts/brimful.ttf";
    // When the engine's last update took longer than two display frames (the engine alone cannot
    // keep 30 Hz), a frame counts as at most two physics steps (a 30 Hz display, or one missed
    // frame at 60 Hz) and drops the rest:
    // catching up would make the next update slower still, until every frame ran the engine's most
    // steps. Under such a crowd the game plays slower than real time instead of stalling. A frame
    // slow for other reasons (drawing, the page) still catches up, as those steps are cheap.
    static constexpr double kEngineBoundMilliseconds = 2 * 1000.0 / 60.0;
    static constexpr float kEngineBoundFrameSeconds = 2.0f / 60.0f;

    WebGame();
    ~WebGame();

    // Makes the context, loads the font and opens the game at its boot scene. False with a reason.
    bool Open(std::string& error);
    void Frame(float realSeconds);

    GameRuntime& Runtime() { return *m_Runtime; }
    BrowserProbe& Probe() { return *m_Probe; }
    SettingsStore& Store() { return m_Store; }
    const WebAudioMixer& Audio() const { return m_Audio; }
    const GlRenderer& Renderer() const { return m_Renderer; }
    long Frames() const { return m_Frames; }
    // Milliseconds the last frame spent in the engine and in the renderer.
    double LastUpdateMilliseconds() const { return m_UpdateMs; }
    double LastRenderMilliseconds() const { return m_RenderMs; }
    // How many times the graphics were made again after the browser took the context away.
    int ContextRestores() const { return m_ContextRestores; }

private:
    bool DrawingPossible();

    WebCanvas m_Canvas;
    GlRenderer m_Renderer;
    WebAudioMixer m_Audio;
    WebHaptics m_Haptics;
    LocalStorageSettingsStore m_Store;
    std::unique_ptr<GameRuntime> m_Runtime;
    std::unique_ptr<WebTouchInput> m_Input;
    std::unique_ptr<BrowserProbe> m_Probe;
    bool m_RendererReady = false;
    bool m_ContextLost = false;
    int m_ContextRestores = 0;
    long m_Frames = 0;
    double m_UpdateMs = 0, m_RenderMs = 0;
};

} // namespace brimful
