// The baking fragment shader's end: each texel of a picture's cell holds its layers' distances.
void main() {
    vec2 q = ((gl_FragCoord.xy - u_Origin) / u_Size * 2.0 - 1.0) * kReach;
    o_Distances = vec4(0.0, clamp(0.5 - Layers(u_Picture, q) / (2.0 * u_Spread), 0.0, 1.0));
}
