#include "platform/desktop/DesktopLoop.h"

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/gl/GlRenderer.h"
#include "platform/scene/Scene.h"

namespace brimful {

DesktopLoop::DesktopLoop(Engine& engine, TouchSource& touches, DesktopWindow& window, GlRenderer& renderer)
    : m_Engine(engine), m_Window(window), m_Renderer(renderer), m_Input(touches) {}

bool DesktopLoop::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_KEYDOWN && e.key.repeat == 0) {
            if (e.key.keysym.sym == SDLK_ESCAPE) return false;
            if (e.key.keysym.sym == SDLK_F11) m_Window.ToggleFullscreen();
            continue;
        }
        m_Input.Handle(e);
    }
    return true;
}

void DesktopLoop::Run() {
    for (;;) {
        const double seconds = m_Pacer.Pace(m_Engine.Time().TargetFrameRate());
        const Vec2Int drawable = m_Window.DrawableSize();
        const PixelRect playfield = PlayfieldViewport::Fit(drawable);
        m_Input.SetLayout(m_Window.WindowSize(), drawable, playfield);
        if (!PumpEvents()) return;
        // The frame converts touches with the camera, which must know the playfield's size first.
        if (Scene* scene = m_Engine.CurrentScene()) PlayfieldViewport::Apply(*scene, playfield);
        m_Engine.Frame(static_cast<float>(seconds));
        if (Scene* scene = m_Engine.CurrentScene()) m_Renderer.Render(*scene, drawable);
        m_Window.Present();
    }
}

} // namespace brimful
