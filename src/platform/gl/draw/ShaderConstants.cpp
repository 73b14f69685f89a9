/*
 * Builds GLSL source that declares one uint constant per kind listed by BRIMFUL_SHAPE_KINDS,
 * taking each value from the C++ enum, so that renumbering a kind there reaches the shader text as
 * well.
 */
#include "platform/gl/draw/ShaderConstants.h"

#include "platform/gl/draw/ShapeVertex.h"

namespace brimful {

std::string ShaderConstants() {
    std::string out;
    const auto declare = [&out](const char* type, const char* prefix, const char* name, int value,
                                const char* suffix) {
        out += std::string("const ") + type + " " + prefix + name + " = " + std::to_string(value) + suffix +
               ";\n";
    };
#define BRIMFUL_KIND_CONSTANT(name) declare("uint", "kKind", #name, static_cast<int>(ShapeKind::name), "u");
    BRIMFUL_SHAPE_KINDS(BRIMFUL_KIND_CONSTANT)
#undef BRIMFUL_KIND_CONSTANT
    return out;
}

} // namespace brimful
