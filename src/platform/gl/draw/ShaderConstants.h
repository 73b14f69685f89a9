#pragma once

#include <string>

namespace brimful {

// The numbers the C++ side and the shaders must agree on, as GLSL constant declarations: the shape
// kinds (kKindRoundedBox = 0u, ...) and the flag designs (kFlagHorizontalThree = 0, ...).
std::string ShaderConstants();

} // namespace brimful
