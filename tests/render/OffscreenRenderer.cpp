/*
 * Keeps one renderer with the game's looks for a whole test program, draws scenes into a
 * framebuffer and copies the pixels to memory. Pixel and Project then work on the last frame
 * rendered.
 */
#include "OffscreenRenderer.h"

#include "look/GameLooks.h"

#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace brimful::testing {

OffscreenRenderer& OffscreenRenderer::Get() {
    static OffscreenRenderer instance;
    return instance;
}

OffscreenRenderer::OffscreenRenderer() {
    RegisterGameLooks(m_Renderer.Looks());
    // Stops at the first step that fails, so m_Error keeps that step's message.
    m_Ready = m_Context.Create(m_Error) && m_Renderer.Init(kFont, m_Error);
}

void OffscreenRenderer::Render(Scene& scene, Vec2Int size) {
    // The framebuffer is made again only when the size changes. After a failure m_Ready stays
    // false, so later calls draw nothing and the old pixels remain.
    if (m_Target.Size() != size) m_Ready = m_Ready && m_Target.Create(size, m_Error);
    if (!m_Ready) return;
    m_Target.Bind();
    m_Size = size;
    m_Renderer.Render(scene, size);
    m_Renderer.ReadPixels(size, m_Pixels);
}

ColorRgba OffscreenRenderer::Pixel(int x, int y) const {
    // Outside the frame, or before the first one, each channel is -1, which no real pixel can
    // have.
    if (x < 0 || y < 0 || x >= m_Size.x || y >= m_Size.y || m_Pixels.empty()) return {-1, -1, -1, -1};
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Size.x) + static_cast<std::size_t>(x)) * 4;
    return {m_Pixels[i] / 255.0f, m_Pixels[i + 1] / 255.0f, m_Pixels[i + 2] / 255.0f,
            m_Pixels[i + 3] / 255.0f};
}

Vec2 OffscreenRenderer::Project(Scene& scene, Vec3 world) const {
    const Vec3 s = scene.Get<Camera>().WorldToScreen(world);
    const PixelRect& playfield = m_Renderer.Playfield();
    return {s.x + static_cast<float>(playfield.x), s.y + static_cast<float>(playfield.y)};
}

} // namespace brimful::testing
