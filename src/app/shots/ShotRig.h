#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vec.h"
#include "platform/desktop/OffscreenContext.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenTarget.h"

namespace brimful {

class Scene;

// A camera without a display: an offscreen context, the game's renderer and a framebuffer of the
// picture's size, which is remade when a picture of another size is asked for.
class ShotRig {
public:
    bool Open(const std::string& font, std::string& error);
    // Draws the scene at the given size and reads the picture back (RGBA, rows from the bottom up).
    bool Capture(Scene& scene, Vec2Int size, std::vector<std::uint8_t>& rgba, std::string& error);
    // Draws the scene and writes it to a PNG file.
    bool Save(Scene& scene, Vec2Int size, const std::string& path, std::string& error);
    void Close();
    ~ShotRig() { Close(); }

private:
    OffscreenContext m_Context;
    GlRenderer m_Renderer;
    OffscreenTarget m_Target;
    bool m_Open = false;
};

} // namespace brimful
