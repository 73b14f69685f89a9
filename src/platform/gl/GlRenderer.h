#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vec.h"
#include "platform/gl/FrameBuilder.h"
#include "platform/gl/GlyphAtlas.h"
#include "platform/gl/PlayfieldViewport.h"
#include "platform/gl/draw/LookRegistry.h"
#include "platform/gl/draw/ShapeBatch.h"

namespace brimful {

class Scene;

// Draws a scene with OpenGL ES 3.0 (the part WebGL 2 also has): every shape and glyph of a frame
// goes into one vertex buffer and one draw call of one signed-distance shader, over a background laid
// down by clears. Needs a current context from Init to Shutdown.
class GlRenderer {
public:
    // Colour of the bars beside or above the playfield.
    static constexpr ColorRgba kBarColor{0.035f, 0.047f, 0.125f, 1};
    // The playfield background, darker at the bottom.
    static constexpr ColorRgba kBackgroundTop{0.125f, 0.165f, 0.345f, 1};
    static constexpr ColorRgba kBackgroundBottom{0.075f, 0.098f, 0.235f, 1};

    struct FrameStats {
        int drawCalls = 0;
        int quads = 0;
        int items = 0;
        double buildSeconds = 0;  // walking the scene into the batch
        double submitSeconds = 0; // upload and draw calls
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The looks meshes, sprites, pictures and lines are drawn with; the game registers its own before Init.
    LookRegistry& Looks() { return m_Looks; }
    const LookRegistry& Looks() const { return m_Looks; }

    // Loads the font into a glyph atlas, makes the shader, buffers and texture and bakes the registered
    // pictures into the texture.
    bool Init(const std::string& fontPath, std::string& error);
    // Releases the GL objects; the context must still be current.
    void Shutdown();
    // After the context was lost and given back: its GL objects are gone, so all are made again.
    bool RestoreContext(const std::string& fontPath, std::string& error);

    // Draws the scene into the bound framebuffer of the given size: the playfield kept whole and
    // centred, bars around it. Gives the scene's camera and canvas the playfield's size.
    void Render(Scene& scene, Vec2Int drawable);
    // Waits for the GPU to finish the frame; returns how long that took, in seconds.
    double Finish() const;
    // The bound framebuffer's pixels, RGBA rows from the bottom up.
    void ReadPixels(Vec2Int size, std::vector<std::uint8_t>& rgba) const;

    const FrameStats& LastFrame() const { return m_Stats; }
    const PixelRect& Playfield() const { return m_Playfield; }
    const GlyphAtlas& Atlas() const { return m_Atlas; }

private:
    // Rows of the playfield that show one colour of the background's gradient.
    struct Band {
        int y = 0, height = 0;
        float r = 0, g = 0, b = 0;
    };

    bool MakeAtlasTexture(std::string& error);
    bool BakePictures(std::string& error);
    void LayBackground(int height);
    void DrawBackground();
    // Vertex stores written in turn, so a frame's upload never waits for the draw of the frame
    // before; each is allocated once and grows only when a frame needs more.
    static constexpr int kVertexStores = 3;
    struct VertexStore {
        unsigned vertexArray = 0, buffer = 0;
        std::size_t capacity = 0; // bytes
    };

    void Upload(VertexStore& store);
    void EnsureIndices(int quads);

    GlyphAtlas m_Atlas;
    LookRegistry m_Looks;
    FrameBuilder m_Builder;
    ShapeBatch m_Batch;
    std::vector<std::uint32_t> m_Indices;
    std::vector<Band> m_Bands;
    int m_BandsHeight = -1;
    PixelRect m_Playfield;
    FrameStats m_Stats;
    unsigned m_Program = 0, m_IndexBuffer = 0, m_AtlasTexture = 0;
    std::array<VertexStore, kVertexStores> m_Stores{};
    int m_NextStore = 0;
    int m_ViewportUniform = -1;
    int m_IndexQuads = 0;
    bool m_Ready = false;
};

} // namespace brimful
