#pragma once

#include <string>

#include "platform/Vec.h"

struct SDL_Window;

namespace brimful {

// The desktop game's resizable, high-DPI aware window with an OpenGL ES 3.0 context.
class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window at the given size in screen points, shrunk to fit the display.
    bool Open(const std::string& title, Vec2Int logicalSize, std::string& error);
    void Close();

    Vec2Int WindowSize() const;   // screen points: what mouse positions are in
    Vec2Int DrawableSize() const; // pixels of the GL framebuffer
    void ToggleFullscreen();
    void Present();
    bool HasVsync() const { return m_Vsync; }

private:
    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;
    bool m_Vsync = false;
    bool m_OwnsVideo = false;
};

} // namespace brimful
