/*
 * Sets up the GL objects for one shape shader, then turns each frame's scene into clears and
 * indexed quads. Setup uploads the glyph atlas with its mipmaps, then runs a second, short-lived
 * shader program that bakes the pictures into the same texture's other channels. For a frame,
 * Render fits the playfield into the drawable, has the builder fill the batch, clears the
 * background in bands, uploads the vertices into the next of the rotating stores and issues one
 * draw per clip range. Index data depends only on the number of quads, so the stores share one
 * index buffer, which is rewritten when it has to grow. Looks and pictures must be registered
 * before Init, since the baking happens there.
 */
#include "platform/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "platform/gl/GlShaders.h" // made at build time from src/platform/gl/shaders/*.glsl
#include "platform/gl/draw/ShaderConstants.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock does not jump when the system time is set, so the differences stay meaningful.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The registered pictures' own functions, then their distances by place in the atlas.
std::string LayersSource(const PictureAtlas& pictures) {
    // Builds GLSL text in which each picture is one branch of a chain: with two pictures it reads
    // "if (picture == 0) {...} else if (picture == 1) {...}". The number is the entry's position
    // in the list, the same one BakePictures passes as u_Picture. A branch sets d from q, and can
    // use r, the distance from the centre. With no pictures, or an unknown number, d stays at
    // kFar. The name ends up in a line comment, so a line break in it would spill into the code.
    std::string out;
    for (const PictureAtlas::Entry& entry : pictures.Entries()) out += entry.helpers;
    out += "vec3 Layers(int picture, vec2 q) {\n    vec3 d = vec3(kFar);\n    float r = length(q);\n";
    for (int i = 0; i < pictures.Count(); ++i) {
        const PictureAtlas::Entry& entry = pictures.Entries()[static_cast<std::size_t>(i)];
        out += std::string(i == 0 ? "    if" : " else if") + " (picture == " + std::to_string(i) + ") { // " +
               entry.name + "\n" + entry.layers + "\n    }";
    }
    out += "\n    return d;\n}\n";
    return out;
}

// GLSL requires the version directive before anything else, so this must stay the first piece of
// each shader's source.
const std::string kVersion = "#version 300 es\n";
// Only fragment sources get this: GLSL ES gives them no default float precision, while vertex
// shaders already default to highp.
const std::string kPrecisions = "precision highp float;\nprecision highp int;\n";

// Asks nothing about the outcome; Link looks for the reason only if the program fails.
unsigned Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// Why a shader did not compile, or empty when it did.
std::string CompileError(GLuint shader) {
    // A longer log is cut to fit the buffer, with its ending zero kept.
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return {};
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return std::string("shader does not compile: ") + log;
}

// Only the link's status is asked for: each question waits for the driver (in a browser, for the
// GPU process), and a shader that does not compile fails the link too, so its log is read then.
unsigned Link(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The first stage that failed explains the failure; the program's own log is read only
        // when both shaders compiled, as when their interfaces do not match.
        error = CompileError(vs);
        if (error.empty()) error = CompileError(fs);
        if (error.empty()) {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            error = std::string("shader program does not link: ") + log;
        }
    }
    // A shader still attached is only marked here and goes away together with its program, so this
    // suits both outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (ok == GL_TRUE) return program;
    glDeleteProgram(program);
    return 0;
}

// With a buffer bound, GL reads the pointer argument of attribute and draw calls as a byte offset
// into that buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

// The builder keeps references to the atlas and the looks, and the batch is made from the looks'
// pictures, so those two members must stay declared before them in the class.
GlRenderer::GlRenderer() : m_Builder(m_Atlas, m_Looks), m_Batch(m_Looks.Pictures()) {
    m_Indices.reserve(6 * 4096);
    // One band per step of any channel along the gradient: far fewer than this.
    m_Bands.reserve(256);
}

GlRenderer::~GlRenderer() {
    Shutdown();
}

// Shutdown comes first, so a repeated call starts afresh instead of leaking the earlier objects.
// On failure the error text is filled in and m_Ready stays false, which keeps Render from drawing
// more than the bars.
bool GlRenderer::Init(const std::string& fontPath, std::string& error) {
    Shutdown();
    if (!m_Atlas.Load(fontPath, error)) return false;
    const std::string constants = ShaderConstants();
    // Both stages get the same constants text, so a value they share cannot differ between them.
    m_Program = Link((kVersion + constants + shaders::kShapeVert).c_str(),
                     (kVersion + kPrecisions + constants + shaders::kShapeFrag).c_str(), error);
    if (m_Program == 0) return false;
    m_ViewportUniform = glGetUniformLocation(m_Program, "u_Viewport");
    glUseProgram(m_Program);
    // The sampler reads texture unit 0, the unit MakeAtlasTexture and Render bind the atlas to.
    // Setting a uniform needs the program in use, hence the call before it.
    glUniform1i(glGetUniformLocation(m_Program, "u_Atlas"), 0);
    if (!MakeAtlasTexture(error)) {
        Shutdown();
        return false;
    }

    glGenBuffers(1, &m_IndexBuffer);
    constexpr GLsizei stride = sizeof(ShapeVertex);
    for (VertexStore& store : m_Stores) {
        glGenVertexArrays(1, &store.vertexArray);
        glBindVertexArray(store.vertexArray);
        glGenBuffers(1, &store.buffer);
        glBindBuffer(GL_ARRAY_BUFFER, store.buffer);
        // The index buffer binding is part of the vertex array's state, so it has to be made once
        // for each store. The array buffer is recorded by each attribute pointer call instead, and
        // must be bound before them.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, params)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, extra)));
        glEnableVertexAttribArray(4);
        // Normalised bytes: 255 reaches the shader as 1.0. The three colours thus take four bytes
        // each instead of sixteen.
        glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(ShapeVertex, color)));
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(ShapeVertex, color2)));
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(ShapeVertex, color3)));
        glEnableVertexAttribArray(7);
        // The integer form of the call hands the kind over unconverted, as the shader's integer
        // input needs.
        glVertexAttribIPointer(7, 1, GL_UNSIGNED_BYTE, stride, Offset(offsetof(ShapeVertex, kind)));
        store.capacity = 0;
    }
    glBindVertexArray(0);
    m_NextStore = 0;
    // The new index buffer is empty. Without this reset, EnsureIndices would take a count from
    // before a Shutdown as still valid and upload nothing.
    m_IndexQuads = 0;
    EnsureIndices(4096);

#ifndef __EMSCRIPTEN__
    // In a browser this question waits until the GPU process has done all of the above, a good part
    // of the page's start; there a failed call shows in what it made (the link status, the atlas's
    // framebuffer) instead.
    if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
        error = "GL error " + std::to_string(status) + " while setting up the renderer";
        Shutdown();
        return false;
    }
#endif
    m_Ready = true;
    return true;
}

bool GlRenderer::MakeAtlasTexture(std::string& error) {
    // The glyphs' distances go in red, with mipmaps for small text; the pictures are baked into green,
    // blue and alpha of the full-size level only, which is all they read.
    int width = m_Atlas.Width(), height = m_Atlas.Height();
    // A copy, because the loop below replaces it with a smaller level each time round.
    std::vector<std::uint8_t> glyphs = m_Atlas.Pixels();
    std::vector<std::uint8_t> rgba;
    glGenTextures(1, &m_AtlasTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_AtlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        // Green, blue and alpha start at zero on every level; baking later fills them on level 0.
        rgba.assign(glyphs.size() * 4, 0);
        for (std::size_t i = 0; i < glyphs.size(); ++i) rgba[i * 4] = glyphs[i];
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        // The chain must reach 1 by 1, or the texture is incomplete for the mipmapped filter set
        // below. A 4 by 2 atlas gives 4x2, 2x1 and 1x1.
        if (width == 1 && height == 1) break;
        // Each texel of the next level averages two by two of this one (edge texels repeat at odd sizes).
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        std::vector<std::uint8_t> next(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // A side already down to 1 stays there while the other keeps halving; the clamp
                // then makes both samples the same column or row instead of reading outside the
                // level.
                const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
                const auto at = [&](int px, int py) {
                    return static_cast<int>(glyphs[static_cast<std::size_t>(py) * width + px]);
                };
                // Adding 2 before dividing by 4 rounds to nearest: 10, 10, 11 and 11 sum to 42 and
                // give 11, where plain division would give 10.
                next[static_cast<std::size_t>(y) * w + x] =
                    static_cast<std::uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
            }
        glyphs.swap(next);
        width = w;
        height = h;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The cells must be placed before baking, which asks for each picture's origin and size.
    if (!m_Looks.Pictures().Layout({m_Atlas.Width(), m_Atlas.Height()})) {
        error = "the glyph atlas has no room for the pictures";
        return false;
    }
    return BakePictures(error);
}

// Draws each picture once into its cell of the atlas texture, through a temporary framebuffer and
// program that are released whether or not the drawing was possible.
bool GlRenderer::BakePictures(std::string& error) {
    const PictureAtlas& pictures = m_Looks.Pictures();
    char reach[64];
    // Fixed decimals keep this a float literal even for a whole value; GLSL ES does not convert an
    // integer to float by itself.
    std::snprintf(reach, sizeof reach, "const float kReach = %.6f;\n",
                  static_cast<double>(PictureAtlas::kReach));
    const std::string fragment = kVersion + kPrecisions + reach + shaders::kBakeShapesFrag +
                                 LayersSource(pictures) + shaders::kBakeMainFrag;
    const unsigned program = Link(shaders::kBakeVert, fragment.c_str(), error);
    if (program == 0) return false;

    // The bound framebuffer need not be number 0, so it is noted and bound again afterwards.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_AtlasTexture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // Blending would mix the distances with what is there, and a leftover scissor, depth test
        // or culling could drop part of a cell.
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_FALSE, GL_TRUE, GL_TRUE, GL_TRUE); // the glyphs stay in red
        glUseProgram(program);
        glBindVertexArray(0);
        const GLint pictureUniform = glGetUniformLocation(program, "u_Picture");
        const GLint originUniform = glGetUniformLocation(program, "u_Origin");
        const GLint sizeUniform = glGetUniformLocation(program, "u_Size");
        const GLint spreadUniform = glGetUniformLocation(program, "u_Spread");
        const int cell = pictures.CellSize();
        for (int i = 0; i < pictures.Count(); ++i) {
            const PictureId picture{i};
            const Vec2Int origin = pictures.CellOrigin(picture);
            // Triangles are clipped to the viewport, so limiting it to the cell keeps a picture
            // from spilling into its neighbours.
            glViewport(origin.x, origin.y, cell, cell);
            glUniform1i(pictureUniform, i);
            glUniform2f(originUniform, static_cast<float>(origin.x), static_cast<float>(origin.y));
            glUniform1f(sizeUniform, static_cast<float>(cell));
            glUniform1f(spreadUniform, pictures.Spread(picture));
            // No buffer feeds these three vertices: vertex array 0 is bound and no attributes are
            // set up for them here.
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        // The mask is context state and applies to clears as well; left as it was, later frames
        // would lose their red.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glUseProgram(m_Program);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteProgram(program);
    if (!complete) error = "cannot draw into the atlas texture to bake the pictures";
    return complete;
}

void GlRenderer::Shutdown() {
    // With nothing made there are no GL calls at all, so the destructor can run after an earlier
    // Shutdown or without any Init. Past this point some names may still be 0, which the delete
    // calls ignore.
    if (m_Program == 0 && m_Stores[0].vertexArray == 0 && m_AtlasTexture == 0) return;
    glDeleteProgram(m_Program);
    for (VertexStore& store : m_Stores) {
        glDeleteVertexArrays(1, &store.vertexArray);
        glDeleteBuffers(1, &store.buffer);
        store = VertexStore{};
    }
    glDeleteBuffers(1, &m_IndexBuffer);
    glDeleteTextures(1, &m_AtlasTexture);
    m_Program = m_IndexBuffer = m_AtlasTexture = 0;
    m_Ready = false;
}

bool GlRenderer::RestoreContext(const std::string& fontPath, std::string& error) {
    // The old names belong to the lost context: forgotten, not deleted.
    m_Program = m_IndexBuffer = m_AtlasTexture = 0;
    // With every name at 0, the Shutdown inside Init returns at once. Otherwise it would delete by
    // old numbers, which the new context may have given to other objects.
    for (VertexStore& store : m_Stores) store = VertexStore{};
    m_IndexQuads = 0;
    m_Ready = false;
    return Init(fontPath, error);
}

// Grows by doubling from 4096 quads and does not shrink: 5000 quads give room for 8192, or 49152
// indices. The call binds the index buffer to whichever vertex array is current.
void GlRenderer::EnsureIndices(int quads) {
    if (quads <= m_IndexQuads) return;
    int capacity = m_IndexQuads > 0 ? m_IndexQuads : 4096;
    while (capacity < quads) capacity *= 2;
    m_Indices.resize(static_cast<std::size_t>(capacity) * 6);
    for (int q = 0; q < capacity; ++q) {
        // Relies on the batch storing four vertices per quad, in order around its edge. Quad 2
        // starts at vertex 8 and becomes triangles 8, 9, 10 and 8, 10, 11. Indices are 32 bits
        // wide because 16 bits would run out after 16384 quads.
        const auto base = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* i = &m_Indices[static_cast<std::size_t>(q) * 6];
        i[0] = base;
        i[1] = base + 1;
        i[2] = base + 2;
        i[3] = base;
        i[4] = base + 2;
        i[5] = base + 3;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Indices.size() * sizeof(std::uint32_t)),
                 m_Indices.data(), GL_STATIC_DRAW);
    m_IndexQuads = capacity;
}

void GlRenderer::Upload(VertexStore& store) {
    const auto& vertices = m_Batch.Vertices();
    const std::size_t bytes = vertices.size() * sizeof(ShapeVertex);
    glBindBuffer(GL_ARRAY_BUFFER, store.buffer);
    // Storage is made only when the store grows: a fresh store every frame has the driver allocate
    // and free a buffer each frame, and the heap it leaves in pieces grows with every new object.
    if (bytes > store.capacity) {
        // Capacity is in bytes and starts with room for 4096 quads of four vertices. New storage
        // keeps the buffer's name, so the attribute pointers recorded in the vertex array stay
        // valid.
        std::size_t capacity = store.capacity > 0 ? store.capacity : 4096 * 4 * sizeof(ShapeVertex);
        while (capacity < bytes) capacity *= 2;
        store.capacity = capacity;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

void GlRenderer::LayBackground(int height) {
    // Row 0 is the bottom one, as in GL's window coordinates. The result depends on the height
    // alone, so it is kept until that changes.
    m_Bands.clear();
    m_BandsHeight = height;
    const float bottom[3] = {kBackgroundBottom.r, kBackgroundBottom.g, kBackgroundBottom.b};
    const float top[3] = {kBackgroundTop.r, kBackgroundTop.g, kBackgroundTop.b};
    for (int row = 0; row < height; ++row) {
        // The colour of the row's centre, as the framebuffer stores it.
        const float t = (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
        float c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = std::round((bottom[i] + (top[i] - bottom[i]) * t) * 255.0f) / 255.0f;
        // Exact comparison works because equal rounded steps divided by 255 give equal floats.
        // From bottom to top red goes from 19 to 32, green from 25 to 42 and blue from 60 to 88,
        // so there are at most 13 + 17 + 28 = 58 changes, or 59 bands, however tall the playfield.
        if (!m_Bands.empty() && m_Bands.back().r == c[0] && m_Bands.back().g == c[1] &&
            m_Bands.back().b == c[2]) {
            ++m_Bands.back().height;
            continue;
        }
        m_Bands.push_back({row, 1, c[0], c[1], c[2]});
    }
}

void GlRenderer::DrawBackground() {
    // The gradient as bands of cleared rows: a clear touches each pixel once, without the shader.
    if (m_BandsHeight != m_Playfield.height) LayBackground(m_Playfield.height);
    // Clears ignore the viewport but obey the scissor, which is what confines each one to its
    // band.
    glEnable(GL_SCISSOR_TEST);
    for (const Band& band : m_Bands) {
        const GLfloat colour[4] = {band.r, band.g, band.b, 1};
        glScissor(m_Playfield.x, m_Playfield.y + band.y, m_Playfield.width, band.height);
        glClearBufferfv(GL_COLOR, 0, colour);
    }
}

void GlRenderer::Render(Scene& scene, Vec2Int drawable) {
    m_Stats = {};
    // The whole drawable: the background and the world reach every edge, the camera keeps the
    // playfield whole inside.
    m_Playfield = PlayfieldViewport::Fill(drawable);
    // Must come before Build, so that the builder sees the camera and canvas already fitted to
    // this frame's playfield.
    PlayfieldViewport::Apply(scene, m_Playfield);

    const auto start = Clock::now();
    m_Builder.Build(scene, {m_Playfield.width, m_Playfield.height}, m_Batch);
    m_Stats.buildSeconds = SecondsSince(start);
    m_Stats.items = m_Builder.ItemCount();
    m_Stats.quads = m_Batch.QuadCount();

    const auto submit = Clock::now();
    // A scissor left on would keep the clear from reaching the whole drawable.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(kBarColor.r, kBarColor.g, kBarColor.b, kBarColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
    // Items, quads and build time are already counted by now, while draw calls and submit time
    // stay 0.
    if (!m_Ready || m_Playfield.width <= 0 || m_Playfield.height <= 0) return;
    DrawBackground();

    glViewport(m_Playfield.x, m_Playfield.y, m_Playfield.width, m_Playfield.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_Playfield.x, m_Playfield.y, m_Playfield.width, m_Playfield.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Treats the shader's output as premultiplied by alpha: 0.5 at alpha 0.5 over 0.2 gives 0.5 +
    // 0.2 * 0.5 = 0.6.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_Program);
    glUniform2f(m_ViewportUniform, static_cast<float>(m_Playfield.width),
                static_cast<float>(m_Playfield.height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_AtlasTexture);
    VertexStore& store = m_Stores[static_cast<std::size_t>(m_NextStore)];
    m_NextStore = (m_NextStore + 1) % kVertexStores;
    glBindVertexArray(store.vertexArray);
    // Comes after the store's vertex array is bound, as the draw takes its indices from the buffer
    // bound there.
    EnsureIndices(m_Stats.quads);
    if (m_Stats.quads > 0) {
        Upload(store);
        const int right = m_Playfield.x + m_Playfield.width, top = m_Playfield.y + m_Playfield.height;
        for (const ShapeBatch::Range& range : m_Batch.Ranges()) {
            if (range.clipped) {
                // Clip rectangles are playfield pixels; the scissor wants framebuffer pixels.
                const int x0 =
                    std::max(m_Playfield.x, m_Playfield.x + static_cast<int>(std::floor(range.clipMin.x)));
                // Rounding outwards keeps partly covered pixels: with the playfield at 10, a clip
                // from 3.4 to 7.2 becomes 13 to 18. The limits then hold it inside the playfield.
                const int y0 =
                    std::max(m_Playfield.y, m_Playfield.y + static_cast<int>(std::floor(range.clipMin.y)));
                const int x1 = std::min(right, m_Playfield.x + static_cast<int>(std::ceil(range.clipMax.x)));
                const int y1 = std::min(top, m_Playfield.y + static_cast<int>(std::ceil(range.clipMax.y)));
                // Nothing would show, and a negative width or height is an error to glScissor.
                if (x1 <= x0 || y1 <= y0) continue;
                glScissor(x0, y0, x1 - x0, y1 - y0);
            } else {
                // The previous range may have left a narrower scissor behind.
                glScissor(m_Playfield.x, m_Playfield.y, m_Playfield.width, m_Playfield.height);
            }
            // The offset is in bytes: a range starting at quad 10 skips 60 indices, or 240 bytes.
            // Ranges are drawn in the batch's order, which blending depends on.
            glDrawElements(GL_TRIANGLES, range.quadCount * 6, GL_UNSIGNED_INT,
                           Offset(static_cast<std::size_t>(range.firstQuad) * 6 * sizeof(std::uint32_t)));
            ++m_Stats.drawCalls;
        }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    // This is the time the CPU spent issuing commands; the GPU may still be working on them.
    m_Stats.submitSeconds = SecondsSince(submit);
}

// The clock starts at the call, so the result is the wait that remained, not the GPU's whole time
// for the frame.
double GlRenderer::Finish() const {
    const auto start = Clock::now();
    glFinish();
    return SecondsSince(start);
}

void GlRenderer::ReadPixels(Vec2Int size, std::vector<std::uint8_t>& rgba) const {
    // Four bytes per pixel, so 640 by 480 takes 1228800 bytes. The buffer must have its full size
    // before GL writes through the raw pointer.
    rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

} // namespace brimful
