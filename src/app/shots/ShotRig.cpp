/*
 * Draws scenes offscreen and hands back the pixels or writes them as a PNG. Open must succeed
 * before Capture, and Save goes through Capture, so both report an error on a closed rig. One
 * framebuffer is kept and reused between pictures of equal size.
 */
#include "app/shots/ShotRig.h"

#include "look/GameLooks.h"
#include "platform/desktop/PngFile.h"

namespace brimful {

bool ShotRig::Open(const std::string& font, std::string& error) {
    RegisterGameLooks(m_Renderer.Looks());
    if (!m_Context.Create(error) || !m_Renderer.Init(font, error)) return false;
    m_Open = true;
    return true;
}

bool ShotRig::Capture(Scene& scene, Vec2Int size, std::vector<std::uint8_t>& rgba, std::string& error) {
    if (!m_Open) {
        error = "the offscreen renderer is not open";
        return false;
    }
    if (m_Target.Size() != size && !m_Target.Create(size, error)) return false;
    m_Target.Bind();
    m_Renderer.Render(scene, size);
    m_Renderer.Finish();
    m_Renderer.ReadPixels(size, rgba);
    return true;
}

bool ShotRig::Save(Scene& scene, Vec2Int size, const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    return Capture(scene, size, rgba, error) && PngFile::Write(path, size, rgba, error);
}

void ShotRig::Close() {
    // The early return makes a second call harmless, as when the destructor follows an explicit
    // Close.
    if (!m_Open) return;
    // GL objects need their context to be deleted, so the context goes last.
    m_Renderer.Shutdown();
    m_Target.Release();
    m_Context.Release();
    m_Open = false;
}

} // namespace brimful
