/*
 * Opens an SDL window with an OpenGL ES context and releases both, with SDL's video, in reverse
 * order. Open notes each resource in a member once it is acquired, so Close can undo a start that
 * failed at any later step. Without a window, the size queries return a default value, and the
 * full-screen switch and the swap do nothing.
 */
#include "platform/desktop/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace brimful {

DesktopWindow::~DesktopWindow() {
    Close();
}

bool DesktopWindow::Open(const std::string& title, Vec2Int logicalSize, std::string& error) {
    Close();
    // GL ES through EGL on X11 too, so the same libraries serve the window and offscreen frames.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // Touches and the mouse are told apart by the input; neither should imitate the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // SDL counts subsystem starts, so each successful one needs one matching quit; this flag makes
    // Close give back exactly that one.
    m_OwnsVideo = true;
    // Without a display SDL falls back to drivers that show nothing; a game nobody can see would
    // run on for ever.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        error = "no display to open a window on (--screenshot renders without one)";
        Close();
        return false;
    }
    // SDL applies these attributes when it creates the window and context, so they must be set
    // after video starts and before either exists.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Vec2Int size = logicalSize;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // One factor for both sides keeps the shape, and the cap of 1 never enlarges. For 1080 by
        // 1920 on a usable 1920 by 1040, the height gives 0.92 * 1040 / 1920, about 0.498, and the
        // window becomes 538 by 956.
        const float shrink = std::min(1.0f, std::min(0.92f * usable.h / size.y, 0.92f * usable.w / size.x));
        size = {std::max(1, static_cast<int>(size.x * shrink)),
                std::max(1, static_cast<int>(size.y * shrink))};
    }
    m_Window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_Window == nullptr) {
        // SDL's error text is copied before Close, whose own SDL calls could replace it.
        error = std::string("cannot open the window: ") + SDL_GetError();
        Close();
        return false;
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (m_Context == nullptr) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    // A refused swap interval is not a failure: the window still opens, with m_Vsync false.
    m_Vsync = SDL_GL_SetSwapInterval(1) == 0;
    return true;
}

void DesktopWindow::Close() {
    if (m_Context != nullptr) SDL_GL_DeleteContext(m_Context);
    if (m_Window != nullptr) SDL_DestroyWindow(m_Window);
    m_Context = nullptr;
    m_Window = nullptr;
    if (m_OwnsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    m_OwnsVideo = false;
}

Vec2Int DesktopWindow::WindowSize() const {
    Vec2Int s;
    if (m_Window != nullptr) SDL_GetWindowSize(m_Window, &s.x, &s.y);
    return s;
}

Vec2Int DesktopWindow::DrawableSize() const {
    Vec2Int s;
    if (m_Window != nullptr) SDL_GL_GetDrawableSize(m_Window, &s.x, &s.y);
    return s;
}

void DesktopWindow::ToggleFullscreen() {
    if (m_Window == nullptr) return;
    // The desktop flag includes the plain full-screen bit, so this is true in either full-screen
    // mode.
    const bool full = (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(m_Window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void DesktopWindow::Present() {
    if (m_Window != nullptr) SDL_GL_SwapWindow(m_Window);
}

} // namespace brimful
