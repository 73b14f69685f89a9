#version 300 es
// Bakes the pictures' distance fields, one cell per draw: a triangle over the whole viewport.
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
}
