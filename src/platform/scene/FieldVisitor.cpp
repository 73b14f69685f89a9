#include "platform/scene/FieldVisitor.h"

#include <cstdio>

namespace brimful {

std::string FieldVisitor::BoundText(double bound) {
    // Six significant digits, as a stream prints it: a float bound prints as it was written. (No
    // stream here: the web build links no iostreams.)
    char text[32];
    std::snprintf(text, sizeof text, "%g", bound);
    return text;
}

} // namespace brimful
