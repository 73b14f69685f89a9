#pragma once

#include "platform/Random.h"
#include "platform/TextBuffer.h"

namespace brimful {

// Random person names ("Given Family") from built-in lists of many countries.
class NameGenerator {
public:
    explicit NameGenerator(Random& random) : m_Random(random) {}
    // Appends a fresh random name to the buffer.
    void AppendRandomName(TextBuffer& buffer);

private:
    Random& m_Random;
};

} // namespace brimful
