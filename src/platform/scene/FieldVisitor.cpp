#include "platform/scene/FieldVisitor.h"

#include <sstream>

namespace brimful {

std::string FieldVisitor::BoundText(double bound) {
    std::ostringstream text;
    text << bound; // six significant digits: a float bound prints as it was written
    return text.str();
}

} // namespace brimful
