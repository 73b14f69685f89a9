/*
 * Opens an EGL display, creates an OpenGL ES 3.0 context on it and makes that context current on
 * the calling thread. Create stores each handle in the members as soon as it exists, so a later
 * step that fails can call Release to undo the earlier ones. The destructor calls Release too, and
 * Release leaves all three handles null, which makes repeated calls harmless.
 */
#include "platform/desktop/OffscreenContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace brimful {

namespace {

std::string EglErrorText(const char* what) {
    // eglGetError returns the thread's last error and resets it, so this must run right after the
    // failing call and before Release makes EGL calls of its own.
    return std::string(what) + " failed (EGL error " + std::to_string(eglGetError()) + ")";
}

} // namespace

OffscreenContext::~OffscreenContext() {
    Release();
}

bool OffscreenContext::Create(std::string& error) {
    // A second Create drops the earlier context first; otherwise its handles would be overwritten
    // and leaked.
    Release();
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            error = EglErrorText("opening an EGL display");
            return false;
        }
    }
    // Release does nothing while m_Display is null, so this has to be set before the first step
    // that relies on Release.
    m_Display = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = EglErrorText("choosing OpenGL ES");
        Release();
        return false;
    }
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    const bool hasConfig = eglChooseConfig(display, configAttributes, &config, 1, &found) && found > 0;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    // Without a matching config the context is created with none, which needs driver support for
    // config-less contexts.
    EGLContext context =
        eglCreateContext(display, hasConfig ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        error = EglErrorText("creating an OpenGL ES 3.0 context");
        Release();
        return false;
    }
    m_Context = context;
    // Frames go to framebuffer objects; the tiny surface only satisfies drivers without
    // surfaceless contexts.
    EGLSurface surface = EGL_NO_SURFACE;
    // A pbuffer needs a config; without one the surface stays EGL_NO_SURFACE and the context is
    // made current surfaceless.
    if (hasConfig) {
        const EGLint surfaceAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    }
    m_Surface = surface;
    if (!eglMakeCurrent(display, surface, surface, context)) {
        error = EglErrorText("making the offscreen context current");
        Release();
        return false;
    }
    return true;
}

// The display stays initialised for the rest of the process: terminating it unloads the driver,
// which leaves some of its own allocations behind, and the next context reuses it anyway.
void OffscreenContext::Release() {
    if (m_Display == nullptr) return;
    // EGL puts off destroying a context or surface that is still current, so both are unbound
    // first.
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Surface != nullptr) eglDestroySurface(m_Display, m_Surface);
    if (m_Context != nullptr) eglDestroyContext(m_Display, m_Context);
    m_Display = m_Context = m_Surface = nullptr;
}

} // namespace brimful
