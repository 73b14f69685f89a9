#include "platform/web/WebCanvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace brimful {

namespace {

// One gesture-bound request, on the first touch end or click (what browsers count as a gesture):
// full screen, then the portrait lock that most browsers allow only in full screen. A page
// launched from the home screen is already standalone and asks for nothing, and a page that embeds
// the game can set Module.brimfulNoFullscreen to keep its own layout.
// The JavaScript in EM_JS and EM_ASM is not C++: clang-format would turn !== into != =.
// clang-format off
EM_JS(void, brimful_canvas_install_gesture_requests, (), {
    const standalone = window.matchMedia && (window.matchMedia("(display-mode: standalone)").matches ||
                                             window.matchMedia("(display-mode: fullscreen)").matches);
    const once = function() {
        window.removeEventListener("touchend", once, true);
        window.removeEventListener("mouseup", once, true);
        if (Module.brimfulNoFullscreen || standalone) return;
        const root = document.documentElement;
        const request = root.requestFullscreen || root.webkitRequestFullscreen;
        const lock = function() {
            if (screen.orientation && screen.orientation.lock) screen.orientation.lock("portrait").catch(function() {});
        };
        if (!request) return lock();
        try {
            const pending = request.call(root, {navigationUI : "hide"});
            if (pending && pending.then) pending.then(lock, function() {});
        } catch (e) {
        }
    };
    window.addEventListener("touchend", once, true);
    window.addEventListener("mouseup", once, true);
});

EM_JS(void, brimful_canvas_origin, (const char* selector, double* x, double* y), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const rect = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
    HEAPF64[x >> 3] = rect.left;
    HEAPF64[y >> 3] = rect.top;
});

// The device's safe edges (notch, rounded corners, home bar) in CSS pixels, read from an invisible
// element padded by env(safe-area-inset-*): the one way a page can read them.
EM_JS(void, brimful_canvas_safe_insets, (double* left, double* right, double* top, double* bottom), {
    let probe = document.getElementById("brimful-safe-area");
    if (!probe) {
        probe = document.createElement("div");
        probe.id = "brimful-safe-area";
        probe.setAttribute("aria-hidden", "true");
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
            "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
        document.body.appendChild(probe);
    }
    const style = getComputedStyle(probe);
    const read = function(v) { const n = parseFloat(v); return isFinite(n) && n > 0 ? n : 0; };
    HEAPF64[left >> 3] = read(style.paddingLeft);
    HEAPF64[right >> 3] = read(style.paddingRight);
    HEAPF64[top >> 3] = read(style.paddingTop);
    HEAPF64[bottom >> 3] = read(style.paddingBottom);
});

} // namespace

WebCanvas::~WebCanvas() {
    if (m_Context > 0) emscripten_webgl_destroy_context(m_Context);
}

bool WebCanvas::Create(std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE; // shapes are antialiased by their own distance fields
    attributes.premultipliedAlpha = EM_TRUE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    m_Context = emscripten_webgl_create_context(m_Selector.c_str(), &attributes);
    if (m_Context <= 0) {
        error = "this browser gives the page no WebGL 2";
        return false;
    }
    if (emscripten_webgl_make_context_current(m_Context) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "the WebGL 2 context cannot be made current";
        return false;
    }
    brimful_canvas_install_gesture_requests();
    UpdateSize();
    return true;
}

bool WebCanvas::ContextLost() const {
    return m_Context > 0 && emscripten_is_webgl_context_lost(m_Context);
}

bool WebCanvas::UpdateSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(m_Selector.c_str(), &cssWidth, &cssHeight);
    double left = 0, top = 0;
    brimful_canvas_origin(m_Selector.c_str(), &left, &top);
    m_CssOrigin = {static_cast<float>(left), static_cast<float>(top)};
    const double ratio = emscripten_get_device_pixel_ratio();
    const Vec2Int drawable{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                           std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
    m_Css = {static_cast<float>(cssWidth), static_cast<float>(cssHeight)};
    double safeLeft = 0, safeRight = 0, safeTop = 0, safeBottom = 0;
    brimful_canvas_safe_insets(&safeLeft, &safeRight, &safeTop, &safeBottom);
    m_SafeCss = {static_cast<float>(safeLeft), static_cast<float>(safeRight), static_cast<float>(safeTop),
                 static_cast<float>(safeBottom)};
    if (drawable.x == m_Drawable.x && drawable.y == m_Drawable.y) return false;
    m_Drawable = drawable;
    emscripten_set_canvas_element_size(m_Selector.c_str(), drawable.x, drawable.y);
    return true;
}

} // namespace brimful
// clang-format on
