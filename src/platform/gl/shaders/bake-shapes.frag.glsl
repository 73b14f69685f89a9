// Bakes the pictures' distance fields: the uniforms and the shapes the registered pictures draw with.
// Distances are in picture units (1 is the half size), for up to three layers. Written after the
// version line, the precisions and the reach; the registered pictures' helpers and their Layers
// function (LayersSource) follow, then bake-main.frag.glsl.
uniform int u_Picture;
uniform vec2 u_Origin;
uniform float u_Size;
uniform float u_Spread;
out vec4 o_Distances;

const float PI = 3.14159265;
const float kFar = 1e5;

float RoundedBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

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

