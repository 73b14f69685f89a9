#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Vec.h"
#include "platform/desktop/OffscreenContext.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenTarget.h"

namespace brimful {

class Scene;

namespace testing {

// One offscreen context, renderer and framebuffer for a test program, made on first use.
class OffscreenRenderer {
public:
    static constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The shared instance; a failure to make it is reported by Error().
    static OffscreenRenderer& Get();
    bool Ready() const { return m_Ready; }
    const std::string& Error() const { return m_Error; }

    // Renders the scene into a framebuffer of the given size and reads it back.
    void Render(Scene& scene, Vec2Int size);
    GlRenderer& Renderer() { return m_Renderer; }

    Vec2Int Size() const { return m_Size; }
    // The pixel at framebuffer coordinates from the bottom-left, channels 0..255.
    ColorRgba Pixel(int x, int y) const;
    ColorRgba PixelAt(Vec2 p) const { return Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }
    // The framebuffer pixel under a world point, through the scene's camera and the playfield.
    Vec2 Project(Scene& scene, Vec3 world) const;

private:
    OffscreenRenderer();

    OffscreenContext m_Context;
    GlRenderer m_Renderer;
    OffscreenTarget m_Target;
    std::vector<std::uint8_t> m_Pixels;
    Vec2Int m_Size;
    bool m_Ready = false;
    std::string m_Error;
};

} // namespace testing
} // namespace brimful
