#include "platform/desktop/DesktopLoop.h"

#include <SDL.h>

#include <optional>

#include "platform/Engine.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/gl/GlRenderer.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
constexpr float kScriptFrameSeconds = 1.0f / 60.0f;
} // namespace

DesktopLoop::DesktopLoop(Engine& engine, TouchSource& touches, DesktopWindow& window, GlRenderer& renderer)
    : m_Engine(engine), m_Touches(touches), m_Window(window), m_Renderer(renderer), m_Input(touches) {}

bool DesktopLoop::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
            if (e.key.keysym.sym == SDLK_ESCAPE) return false;
            if (e.key.keysym.sym == SDLK_F11) m_Window.ToggleFullscreen();
            continue;
        }
        // A script in play has the finger; the player's touches wait until it is done.
        if (m_Player == nullptr) m_Input.Handle(e);
    }
    return true;
}

void DesktopLoop::Run() {
    for (;;) {
        const double seconds = m_Pacer.Pace(m_Engine.Time().TargetFrameRate());
        const Vec2Int drawable = m_Window.DrawableSize();
        const PixelRect playfield = PlayfieldViewport::Fill(drawable);
        m_Input.SetLayout(m_Window.WindowSize(), drawable, playfield);
        if (!PumpEvents()) return;
        // The frame converts touches with the camera, which must know the playfield's size first.
        std::optional<Camera> view;
        if (Scene* scene = m_Engine.CurrentScene()) {
            PlayfieldViewport::Apply(*scene, playfield);
            // A copy: the frame may replace the scene, and with it the camera.
            if (m_Recorder) view = scene->Get<Camera>();
        }
        if (m_Player) {
            if (!m_Player->Finished()) m_Player->BeforeFrame(kScriptFrameSeconds);
            m_Engine.Frame(kScriptFrameSeconds);
        } else {
            m_Engine.Frame(static_cast<float>(seconds));
        }
        if (m_Recorder && view) m_Recorder->Observe(m_Engine.Time().UnscaledDeltaTime(), m_Touches, *view);
        if (Scene* scene = m_Engine.CurrentScene()) m_Renderer.Render(*scene, drawable);
        m_Window.Present();
    }
}

} // namespace brimful
