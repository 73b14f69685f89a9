#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "app/common/ShareCodeWriter.h"
#include "app/web/BrowserProbe.h"
#include "platform/gl/GlRenderer.h"
#include "platform/input/ScriptPlayer.h"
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
    // Whether the page was opened with a shared win ("#code=" or "?code=" in its address), which it
    // plays back on a save of its own, at the simulator's frames, before the player has the game.
    bool OpenedWithCode() const { return !m_SharedLink.empty(); }

private:
    bool DrawingPossible();
    // The shared win, judged and booted at its level; false when it plays nothing (the page says why).
    bool StartSharedWin();
    void PlaySharedWinFrame();
    // The page's touches go to `touches`; the probe reads the input's layout.
    void AttachInput(TouchSource& touches);

    WebCanvas m_Canvas;
    GlRenderer m_Renderer;
    WebAudioMixer m_Audio;
    WebHaptics m_Haptics;
    LocalStorageSettingsStore m_Store;
    std::unique_ptr<GameRuntime> m_Runtime;
    std::unique_ptr<WebTouchInput> m_Input;
    std::unique_ptr<BrowserProbe> m_Probe;
    TouchSource m_HeldTouches; // the page's touches while a shared win plays: nothing reads them
    std::string m_SharedLink;
    ShareLink::Opened m_Shared;
    std::unique_ptr<PlaySession> m_Session;
    std::optional<ScriptPlayer> m_Player;
    bool m_RendererReady = false;
    bool m_ContextLost = false;
    int m_ContextRestores = 0;
    long m_Frames = 0;
    double m_UpdateMs = 0, m_RenderMs = 0;
};

} // namespace brimful
