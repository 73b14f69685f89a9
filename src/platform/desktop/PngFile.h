#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vec.h"

namespace brimful {

// Writes framebuffer pixels (RGBA, rows from the bottom up, as GL reads them) to a PNG file.
class PngFile {
public:
    static bool Write(const std::string& path, Vec2Int size, const std::vector<std::uint8_t>& rgba,
                      std::string& error);
};

} // namespace brimful
