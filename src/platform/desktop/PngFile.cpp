/*
 * Flips bottom-up RGBA rows into top-down order and hands them to stb's PNG writer, reporting bad
 * sizes and failed writes through the error text.
 */
#include "platform/desktop/PngFile.h"

#include <stb/stb_image_write.h>

#include <cstring>

namespace brimful {

bool PngFile::Write(const std::string& path, Vec2Int size, const std::vector<std::uint8_t>& rgba,
                    std::string& error) {
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    if (size.x <= 0 || size.y <= 0 || rgba.size() < row * static_cast<std::size_t>(size.y)) {
        error = "no pixels to write";
        return false;
    }
    std::vector<std::uint8_t> topDown(rgba.size());
    // PNG starts with the top row: at a height of 3, output row 0 comes from input row 2.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&topDown[static_cast<std::size_t>(y) * row],
                    &rgba[static_cast<std::size_t>(size.y - 1 - y) * row], row);
    if (stbi_write_png(path.c_str(), size.x, size.y, 4, topDown.data(), static_cast<int>(row)) == 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace brimful
