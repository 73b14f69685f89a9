#include "platform/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

#include "platform/scene/Scene.h"

namespace brimful {

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Local;
layout(location = 2) in vec4 a_Params;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_Color2;
layout(location = 5) in uint a_Kind;
uniform vec2 u_Viewport;
out vec2 v_Local;
out vec4 v_Color;
out vec4 v_Color2;
flat out vec4 v_Params;
flat out uint v_Kind;
void main() {
    v_Local = a_Local;
    v_Color = a_Color;
    v_Color2 = a_Color2;
    v_Params = a_Params;
    v_Kind = a_Kind;
    gl_Position = vec4(a_Position / u_Viewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Local coordinates are pixels, so a distance of one is one pixel of antialiased edge.
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
precision highp int;
uniform sampler2D u_Atlas;
in vec2 v_Local;
in vec4 v_Color;
in vec4 v_Color2;
flat in vec4 v_Params;
flat in uint v_Kind;
out vec4 o_Color;

const float PI = 3.14159265;

float Cover(float d) { return clamp(0.5 - d, 0.0, 1.0); }
vec4 Premultiplied(vec4 c) { return vec4(c.rgb * c.a, c.a); }

// Fill inside the distance, the second colour in a band of the given width along the edge.
vec4 Paint(float d, float border) {
    vec4 fill = Premultiplied(v_Color);
    if (border > 0.0) fill = mix(Premultiplied(v_Color2), fill, Cover(d + border));
    return fill * Cover(d);
}

float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float Capsule(vec2 p, float halfLength, float r) {
    return length(vec2(max(abs(p.x) - halfLength, 0.0), p.y)) - r;
}

float Star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float Trapezoid(vec2 p, float r1, float r2, float he) {
    vec2 k1 = vec2(r2, he);
    vec2 k2 = vec2(r2 - r1, 2.0 * he);
    p.x = abs(p.x);
    vec2 ca = vec2(p.x - min(p.x, (p.y < 0.0) ? r1 : r2), abs(p.y) - he);
    vec2 cb = p - k1 + k2 * clamp(dot(k1 - p, k2) / dot(k2, k2), 0.0, 1.0);
    float s = (cb.x < 0.0 && ca.y < 0.0) ? -1.0 : 1.0;
    return s * sqrt(min(dot(ca, ca), dot(cb, cb)));
}

// A blade of ramped teeth: each tooth rises to the full radius at its leading edge.
vec4 Saw(vec2 p) {
    float R = v_Params.x, teeth = v_Params.y, depth = v_Params.z, hub = v_Params.w;
    float r = length(p);
    float sector = 2.0 * PI / teeth;
    float a = atan(p.y, p.x) + PI;
    float theta = a - floor(a / sector) * sector;
    float f = theta / sector;
    float slope = depth / (sector * max(r, 1.0));
    float d = (r - (R - depth * f)) / sqrt(1.0 + slope * slope);
    if (r > R - depth && r < R) {
        d = min(d, r * (sector - theta));
        d = max(d, -r * theta);
    }
    vec4 blade = Premultiplied(v_Color) * Cover(d);
    vec4 centre = Premultiplied(v_Color2) * Cover(r - hub);
    vec4 hole = vec4(0.0, 0.0, 0.0, 0.35) * Cover(r - hub * 0.35);
    vec4 c = mix(blade, centre, centre.a);
    return mix(c, hole, hole.a);
}

vec4 Dashes(vec2 p) {
    float halfLength = v_Params.x, r = v_Params.y, phase = v_Params.z, period = v_Params.w;
    float s = p.x + phase;
    float centre = (floor(s / period) + 0.5) * period;
    float local = centre - phase;
    if (local < -halfLength || local >= halfLength) return vec4(0.0);
    float dashHalf = max(0.275 * period - r, 0.0);
    float d = length(vec2(max(abs(s - centre) - dashHalf, 0.0), p.y)) - r;
    return Premultiplied(v_Color) * Cover(d);
}

vec4 Glyph() {
    float dist = texture(u_Atlas, v_Local).r;
    float w = max(fwidth(dist), 1e-4);
    float fillA = clamp((dist - 0.5) / w + 0.5, 0.0, 1.0);
    vec4 fill = Premultiplied(v_Color) * fillA;
    float outline = v_Params.x;
    if (outline <= 0.0) return fill;
    float outA = clamp((dist - (0.5 - outline)) / w + 0.5, 0.0, 1.0);
    return fill + Premultiplied(v_Color2) * outA * (1.0 - fill.a);
}

vec4 Over(vec4 top, vec4 bottom) { return top + bottom * (1.0 - top.a); }
// A shape of straight colour whose distance is in pixels.
vec4 Layer(float d, vec4 c) { return Premultiplied(c) * Cover(d); }

float Segment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}

float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}

// A stroke along a circle of radius r about the origin, over the angles mid - spread to mid + spread.
float Arc(vec2 p, float mid, float spread, float r, float width) {
    float a = 1.5707963 - mid;
    vec2 q = vec2(cos(a) * p.x - sin(a) * p.y, sin(a) * p.x + cos(a) * p.y);
    vec2 sc = vec2(sin(spread), cos(spread));
    q.x = abs(q.x);
    float d = (sc.y * q.x > sc.x * q.y) ? length(q - sc * r) : abs(length(q) - r);
    return d - width;
}

// An arrowhead with its tip along the unit direction t from the point.
float Arrowhead(vec2 p, vec2 at, vec2 t, float size) {
    vec2 n = vec2(-t.y, t.x);
    return Triangle(p, at + t * size * 1.1, at + n * size, at - n * size);
}

// Icons are drawn on a square from -1 to 1; distances are scaled back to pixels at the end.
vec4 Icon(vec2 p) {
    float h = v_Params.x;
    int icon = int(v_Params.y + 0.5);
    vec2 q = p / h;
    vec4 ink = v_Color, detail = v_Color2;
    float d = 1e5;
    if (icon == 1) { // coin: rim, face, inner ring and a slot
        vec4 c = Layer((length(q) - 0.96) * h, detail);
        c = Over(Layer((length(q) - 0.8) * h, ink), c);
        c = Over(Layer((abs(length(q) - 0.6) - 0.05) * h, detail), c);
        return Over(Layer((Segment(q, vec2(0.0, -0.28), vec2(0.0, 0.28)) - 0.1) * h, detail), c);
    } else if (icon == 2) { // gear: eight teeth round a hub with a hole
        float sector = 2.0 * PI / 8.0;
        float a = atan(q.y, q.x);
        a = mod(a + sector * 0.5, sector) - sector * 0.5;
        vec2 t = vec2(cos(a), sin(a)) * length(q);
        d = min(length(q) - 0.66, RoundedBox(t - vec2(0.78, 0.0), vec2(0.2, 0.17), 0.06));
        d = max(d, -(length(q) - 0.28));
    } else if (icon == 3) { // sound: a speaker and two waves
        d = RoundedBox(q - vec2(-0.6, 0.0), vec2(0.16, 0.24), 0.05);
        d = min(d, Triangle(q, vec2(-0.5, 0.22), vec2(-0.08, 0.62), vec2(-0.08, -0.62)));
        d = min(d, Triangle(q, vec2(-0.5, 0.22), vec2(-0.08, -0.62), vec2(-0.5, -0.22)));
        d = min(d, Arc(q - vec2(-0.08, 0.0), 0.0, 0.85, 0.42, 0.075));
        d = min(d, Arc(q - vec2(-0.08, 0.0), 0.0, 0.85, 0.74, 0.075));
    } else if (icon == 4) { // haptics: a phone shaking
        d = abs(RoundedBox(q, vec2(0.3, 0.56), 0.12)) - 0.07;
        d = min(d, Segment(q, vec2(-0.08, -0.4), vec2(0.08, -0.4)) - 0.05);
        vec2 m = vec2(abs(q.x), q.y);
        d = min(d, Segment(m, vec2(0.58, -0.3), vec2(0.58, 0.3)) - 0.065);
        d = min(d, Segment(m, vec2(0.82, -0.16), vec2(0.82, 0.16)) - 0.065);
    } else if (icon == 5) { // cross: a badge with an X
        vec4 c = Layer((length(q) - 0.95) * h, ink);
        float x = Segment(abs(q), vec2(0.0), vec2(0.36, 0.36)) - 0.13;
        return Over(Layer(x * h, detail), c);
    } else if (icon == 6) { // restart: a clockwise round arrow
        d = Arc(q, radians(-85.0), radians(145.0), 0.55, 0.11);
        vec2 at = 0.55 * vec2(cos(radians(120.0)), sin(radians(120.0)));
        d = min(d, Arrowhead(q, at, vec2(0.866, 0.5), 0.3));
    } else if (icon == 7) { // undo: an arrow curling back to the left
        vec2 c = q - vec2(0.12, -0.12);
        d = Arc(c, radians(70.0), radians(110.0), 0.5, 0.11);
        d = min(d, Arrowhead(c, vec2(-0.5, 0.0), vec2(0.0, -1.0), 0.3));
    } else if (icon == 8) { // play
        d = Triangle(q, vec2(-0.38, 0.56), vec2(-0.38, -0.56), vec2(0.6, 0.0)) - 0.1;
    } else if (icon == 9) { // needle: a pointer towards -y
        d = Triangle(q, vec2(0.0, -0.82), vec2(0.62, 0.5), vec2(-0.62, 0.5)) - 0.12;
    } else if (icon == 10) { // tick
        d = min(Segment(q, vec2(-0.55, 0.0), vec2(-0.15, -0.42)), Segment(q, vec2(-0.15, -0.42), vec2(0.6, 0.45))) - 0.13;
    }
    return Layer(d * h, ink);
}

vec4 Unpack(float bits, float alpha) {
    float r = floor(bits / 65536.0);
    float g = floor((bits - r * 65536.0) / 256.0);
    float b = bits - r * 65536.0 - g * 256.0;
    return vec4(vec3(r, g, b) / 255.0, alpha);
}

// Flags: up to three colours in one of a few layouts, slightly rounded, with a thin darker edge.
vec4 Flag(vec2 p) {
    vec2 hs = v_Params.xy;
    int design = int(v_Params.z + 0.5);
    vec4 c1 = v_Color, c2 = v_Color2, c3 = Unpack(v_Params.w, v_Color.a);
    vec2 u = p / hs; // -1..1 across the flag, x from the hoist
    vec4 c = c1;
    if (design == 0) c = u.y > 1.0 / 3.0 ? c1 : (u.y > -1.0 / 3.0 ? c2 : c3);
    else if (design == 1) c = u.x < -1.0 / 3.0 ? c1 : (u.x < 1.0 / 3.0 ? c2 : c3);
    else if (design == 2) c = u.y > 0.0 ? c1 : c2;
    else if (design == 3) c = u.x < 0.0 ? c1 : c2;
    else if (design == 4) c = length(p) < hs.y * 0.55 ? c2 : c1;
    else if (design == 5) c = (abs(p.x + hs.x * 0.28) < hs.y * 0.16 || abs(p.y) < hs.y * 0.16) ? c2 : c1;
    else if (design == 6) {
        vec2 a = abs(p);
        bool bar = (a.x < hs.y * 0.16 && a.y < hs.y * 0.6) || (a.y < hs.y * 0.16 && a.x < hs.y * 0.6);
        c = bar ? c2 : c1;
    } else if (design == 7) c = (u.x + 1.0) < (1.0 - abs(u.y)) * 0.9 ? c3 : (u.y > 0.0 ? c1 : c2);
    else if (design == 8) c = length(p - vec2(-hs.x * 0.1, 0.0)) < hs.y * 0.6 ? c2 : c1;
    float d = RoundedBox(p, hs, hs.y * 0.14);
    float edge = max(1.0, hs.y * 0.06);
    vec4 outline = vec4(c.rgb * 0.55, c.a);
    vec4 fill = mix(Premultiplied(outline), Premultiplied(c), Cover(d + edge));
    return fill * Cover(d);
}

void main() {
    vec2 p = v_Local;
    if (v_Kind == 0u) {
        o_Color = Paint(RoundedBox(p, v_Params.xy, v_Params.z), v_Params.w);
    } else if (v_Kind == 1u) {
        o_Color = Paint(Capsule(p, v_Params.x, v_Params.y), v_Params.z);
    } else if (v_Kind == 2u) {
        o_Color = Dashes(p);
    } else if (v_Kind == 3u) {
        o_Color = Glyph();
    } else if (v_Kind == 4u) {
        o_Color = Saw(p);
    } else if (v_Kind == 5u) {
        float r = v_Params.x;
        float rounding = r * 0.12;
        o_Color = Paint(Star5(p, r - rounding, 0.5) - rounding, v_Params.z);
    } else if (v_Kind == 6u) {
        o_Color = Paint(Trapezoid(p, v_Params.x, v_Params.y, v_Params.z) - v_Params.w, 0.0);
    } else if (v_Kind == 7u) {
        o_Color = Icon(p);
    } else {
        o_Color = Flag(p);
    }
}
)";

unsigned Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
}

unsigned Link(std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (vs == 0) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    char log[2048] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    glDeleteProgram(program);
    return 0;
}

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

GlRenderer::GlRenderer() : m_Builder(m_Atlas) {
    m_Indices.reserve(6 * 4096);
}

GlRenderer::~GlRenderer() {
    Shutdown();
}

bool GlRenderer::Init(const std::string& fontPath, std::string& error) {
    Shutdown();
    if (!m_Atlas.Load(fontPath, error)) return false;
    m_Program = Link(error);
    if (m_Program == 0) return false;
    m_ViewportUniform = glGetUniformLocation(m_Program, "u_Viewport");
    glUseProgram(m_Program);
    glUniform1i(glGetUniformLocation(m_Program, "u_Atlas"), 0);

    glGenTextures(1, &m_AtlasTexture);
    glBindTexture(GL_TEXTURE_2D, m_AtlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, m_Atlas.Width(), m_Atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 m_Atlas.Pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenVertexArrays(1, &m_VertexArray);
    glBindVertexArray(m_VertexArray);
    glGenBuffers(1, &m_VertexBuffer);
    glGenBuffers(1, &m_IndexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    constexpr GLsizei stride = sizeof(ShapeVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(ShapeVertex, params)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(ShapeVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(ShapeVertex, color2)));
    glEnableVertexAttribArray(5);
    glVertexAttribIPointer(5, 1, GL_UNSIGNED_BYTE, stride, Offset(offsetof(ShapeVertex, kind)));
    glBindVertexArray(0);
    m_VertexCapacity = 0;
    m_IndexQuads = 0;
    EnsureIndices(4096);

    if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
        error = "GL error " + std::to_string(status) + " while setting up the renderer";
        Shutdown();
        return false;
    }
    m_Ready = true;
    return true;
}

void GlRenderer::Shutdown() {
    if (m_Program == 0 && m_VertexArray == 0 && m_AtlasTexture == 0) return;
    glDeleteProgram(m_Program);
    glDeleteVertexArrays(1, &m_VertexArray);
    glDeleteBuffers(1, &m_VertexBuffer);
    glDeleteBuffers(1, &m_IndexBuffer);
    glDeleteTextures(1, &m_AtlasTexture);
    m_Program = m_VertexArray = m_VertexBuffer = m_IndexBuffer = m_AtlasTexture = 0;
    m_Ready = false;
}

void GlRenderer::EnsureIndices(int quads) {
    if (quads <= m_IndexQuads) return;
    int capacity = m_IndexQuads > 0 ? m_IndexQuads : 4096;
    while (capacity < quads) capacity *= 2;
    m_Indices.resize(static_cast<std::size_t>(capacity) * 6);
    for (int q = 0; q < capacity; ++q) {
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

void GlRenderer::Upload() {
    const auto& vertices = m_Batch.Vertices();
    const std::size_t bytes = vertices.size() * sizeof(ShapeVertex);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    if (bytes > m_VertexCapacity) {
        std::size_t capacity = m_VertexCapacity > 0 ? m_VertexCapacity : 4096 * 4 * sizeof(ShapeVertex);
        while (capacity < bytes) capacity *= 2;
        m_VertexCapacity = capacity;
    }
    // A fresh store each frame, so the driver never waits for the previous frame's draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_VertexCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

void GlRenderer::Render(Scene& scene, Vec2Int drawable) {
    m_Stats = {};
    m_Playfield = PlayfieldViewport::Fit(drawable);
    PlayfieldViewport::Apply(scene, m_Playfield);

    const auto start = Clock::now();
    m_Builder.Build(scene, {m_Playfield.width, m_Playfield.height}, m_Batch);
    m_Stats.buildSeconds = SecondsSince(start);
    m_Stats.items = m_Builder.ItemCount();
    m_Stats.quads = m_Batch.QuadCount();

    const auto submit = Clock::now();
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, drawable.x, drawable.y);
    glClearColor(kBarColor.r, kBarColor.g, kBarColor.b, kBarColor.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!m_Ready || m_Playfield.width <= 0 || m_Playfield.height <= 0) return;

    glViewport(m_Playfield.x, m_Playfield.y, m_Playfield.width, m_Playfield.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_Playfield.x, m_Playfield.y, m_Playfield.width, m_Playfield.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(m_Program);
    glUniform2f(m_ViewportUniform, static_cast<float>(m_Playfield.width),
                static_cast<float>(m_Playfield.height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_AtlasTexture);
    glBindVertexArray(m_VertexArray);
    EnsureIndices(m_Stats.quads);
    if (m_Stats.quads > 0) {
        Upload();
        const int right = m_Playfield.x + m_Playfield.width, top = m_Playfield.y + m_Playfield.height;
        for (const ShapeBatch::Range& range : m_Batch.Ranges()) {
            if (range.clipped) {
                // Clip rectangles are playfield pixels; the scissor wants framebuffer pixels.
                const int x0 =
                    std::max(m_Playfield.x, m_Playfield.x + static_cast<int>(std::floor(range.clipMin.x)));
                const int y0 =
                    std::max(m_Playfield.y, m_Playfield.y + static_cast<int>(std::floor(range.clipMin.y)));
                const int x1 = std::min(right, m_Playfield.x + static_cast<int>(std::ceil(range.clipMax.x)));
                const int y1 = std::min(top, m_Playfield.y + static_cast<int>(std::ceil(range.clipMax.y)));
                if (x1 <= x0 || y1 <= y0) continue;
                glScissor(x0, y0, x1 - x0, y1 - y0);
            } else {
                glScissor(m_Playfield.x, m_Playfield.y, m_Playfield.width, m_Playfield.height);
            }
            glDrawElements(GL_TRIANGLES, range.quadCount * 6, GL_UNSIGNED_INT,
                           Offset(static_cast<std::size_t>(range.firstQuad) * 6 * sizeof(std::uint32_t)));
            ++m_Stats.drawCalls;
        }
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    m_Stats.submitSeconds = SecondsSince(submit);
}

double GlRenderer::Finish() const {
    const auto start = Clock::now();
    glFinish();
    return SecondsSince(start);
}

void GlRenderer::ReadPixels(Vec2Int size, std::vector<std::uint8_t>& rgba) const {
    rgba.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

} // namespace brimful
