#pragma once

#include <string>

#include "platform/Vec.h"
#include "platform/ui/UiCanvas.h"

namespace brimful {

// The page's canvas with a WebGL 2 context: sized to the CSS box it fills times the device pixel
// ratio, so the game draws at the screen's own resolution. On the first touch it asks for full
// screen and a portrait lock where the browser allows them (both need a user gesture).
class WebCanvas {
public:
    explicit WebCanvas(std::string selector = "#canvas") : m_Selector(std::move(selector)) {}
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Makes the context current. False with a reason when the browser has no WebGL 2.
    bool Create(std::string& error);
    // True while the browser has taken the context away (a GPU reset, too many contexts); it may
    // give it back, with every GL object gone.
    bool ContextLost() const;
    // Follows the canvas's CSS size (rotation, address bar, full screen); true when it changed.
    bool UpdateSize();

    const std::string& Selector() const { return m_Selector; }
    Vec2Int DrawableSize() const { return m_Drawable; } // pixels of the drawing buffer
    Vec2 CssSize() const { return m_Css; }              // CSS pixels of the canvas box
    Vec2 CssOrigin() const { return m_CssOrigin; }      // its top-left corner in the viewport
    SafeInsets SafeCss() const { return m_SafeCss; }    // the device's safe edges, CSS pixels
    // Drawing-buffer pixels per CSS pixel.
    float PixelsPerCssPixel() const {
        return m_Css.x > 0 ? static_cast<float>(m_Drawable.x) / m_Css.x : 1.0f;
    }
    // The safe edges in drawing-buffer pixels.
    SafeInsets SafePixels() const {
        const float k = PixelsPerCssPixel();
        return {m_SafeCss.left * k, m_SafeCss.right * k, m_SafeCss.top * k, m_SafeCss.bottom * k};
    }

private:
    std::string m_Selector;
    int m_Context = 0;
    Vec2Int m_Drawable{0, 0};
    Vec2 m_Css{0, 0};
    Vec2 m_CssOrigin{0, 0};
    SafeInsets m_SafeCss;
};

} // namespace brimful
