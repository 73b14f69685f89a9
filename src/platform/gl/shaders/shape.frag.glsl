// The shapes' fragment shader. Local coordinates are pixels, so a distance of one is one pixel of
// antialiased edge. Software rasterisers (WebGL without a GPU) shade many pixels at once and pay for any
// branch one of them takes, some for every branch, so the kinds share the rounded box, the paint and the
// one texture read, and nothing costly is worked out here: pictures are read from the atlas.
// Written after the version line, the precisions and the shared constants (ShaderConstants).

// Full precision for what is read: distances between texels place the edges.
uniform highp sampler2D u_Atlas;
in vec2 v_Local;
flat in vec4 v_Params;
flat in vec4 v_Extra;
flat in vec4 v_Color; // colours come premultiplied
flat in vec4 v_Color2;
flat in vec4 v_Color3;
flat in uint v_Kind;
out vec4 o_Color;

float Cover(float d) { return clamp(0.5 - d, 0.0, 1.0); }

// Fill inside the distance, the edge colour in a band of the given width along the edge.
vec4 Paint(float d, float border, vec4 fill, vec4 edge) {
    if (border > 0.0) fill = mix(edge, fill, Cover(d + border));
    return fill * Cover(d);
}

float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// A glyph's distance (0.5 on the edge) with its width of one pixel, and the outline round it.
vec4 Glyph(float dist, float w) {
    vec4 fill = v_Color * clamp((dist - 0.5) / w + 0.5, 0.0, 1.0);
    float outline = v_Params.x;
    if (outline <= 0.0) return fill;
    float outA = clamp((dist - (0.5 - outline)) / w + 0.5, 0.0, 1.0);
    return fill + v_Color2 * outA * (1.0 - fill.a);
}

// A baked picture: its first layer painted with a border, the second and third over it (or mixed into
// it, for a hub whose hole lets what is behind show through).
vec4 Picture(vec3 t) {
    vec3 d = (0.5 - t) * v_Params.x;
    // The ends of the encoded range stand for anywhere farther out or deeper in.
    d = mix(d, sign(d) * 1e4, step(0.498, abs(0.5 - t)));
    vec4 c = Paint(d.x, v_Params.w, v_Color, v_Color2);
    vec4 second = v_Color2 * Cover(d.y);
    vec4 third = v_Color3 * Cover(d.z);
    float blend = v_Params.y;
    c = c * (1.0 - second.a) + second * mix(1.0, second.a, blend);
    return c * (1.0 - third.a) + third * mix(1.0, third.a, blend);
}

void main() {
    // Derivatives and the texture read come before any branch, so every pixel of a quad takes part.
    vec2 dx = dFdx(v_Local), dy = dFdy(v_Local);
    bool glyph = v_Kind == kKindGlyph;
    vec4 t = vec4(0.0);
    if (v_Kind >= kKindGlyph) {
        vec2 uv = clamp(v_Local, v_Extra.xy, v_Extra.zw);
        // Glyphs use the mipmaps; pictures read their cell's full-size texels.
        t = textureGrad(u_Atlas, uv, glyph ? dx : vec2(0.0), glyph ? dy : vec2(0.0));
    }
    float w = max(fwidth(t.r), 1e-4);
    if (glyph) {
        o_Color = Glyph(t.r, w);
        return;
    }
    if (v_Kind == kKindPicture) {
        o_Color = Picture(t.gba);
        return;
    }
    vec2 p = v_Local;
    vec4 fill = v_Color, edge = v_Color2;
    if (v_Kind == kKindDashes) { // dashes: into the frame of the dash whose period holds the pixel
        float phase = v_Extra.x, period = v_Extra.y, halfLength = v_Extra.z;
        float s = p.x + phase;
        float centre = (floor(s / period) + 0.5) * period;
        float local = centre - phase;
        if (local < -halfLength || local >= halfLength) {
            o_Color = vec4(0.0);
            return;
        }
        p = vec2(s - centre, p.y);
    }
    o_Color = Paint(RoundedBox(p, v_Params.xy, v_Params.z), v_Params.w, fill, edge);
}
