// The shapes' vertex shader. Written after the version line and the shared constants (ShaderConstants),
// so it has no version line of its own.
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Local;
layout(location = 2) in vec4 a_Params;
layout(location = 3) in vec4 a_Extra;
layout(location = 4) in vec4 a_Color;
layout(location = 5) in vec4 a_Color2;
layout(location = 6) in vec4 a_Color3;
layout(location = 7) in uint a_Kind;
uniform vec2 u_Viewport;
out vec2 v_Local;
flat out vec4 v_Params;
flat out vec4 v_Extra;
flat out vec4 v_Color;
flat out vec4 v_Color2;
flat out vec4 v_Color3;
flat out uint v_Kind;
vec4 Premultiplied(vec4 c) { return vec4(c.rgb * c.a, c.a); }

void main() {
    v_Local = a_Local;
    v_Params = a_Params;
    v_Extra = a_Extra;
    v_Color = Premultiplied(a_Color);
    v_Color2 = Premultiplied(a_Color2);
    v_Color3 = Premultiplied(a_Color3);
    v_Kind = a_Kind;
    gl_Position = vec4(a_Position / u_Viewport * 2.0 - 1.0, 0.0, 1.0);
}
