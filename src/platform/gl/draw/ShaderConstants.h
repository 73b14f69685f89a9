#pragma once

#include <string>

namespace brimful {

// The numbers the C++ side and the shaders must agree on, as GLSL constant declarations: the shape
// kinds (kKindRoundedBox = 0u, ...).
std::string ShaderConstants();

} // namespace brimful
