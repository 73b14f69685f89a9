#pragma once

#include <string>

namespace brimful {

// An OpenGL ES 3.0 context without a window or display (Mesa's surfaceless EGL platform, which
// falls back to its software rasteriser), for rendering frames that are only read back.
class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Creates the context and makes it current on this thread.
    bool Create(std::string& error);
    void Release();
    bool IsCurrent() const { return m_Context != nullptr; }

private:
    void* m_Display = nullptr;
    void* m_Context = nullptr;
    void* m_Surface = nullptr;
};

} // namespace brimful
