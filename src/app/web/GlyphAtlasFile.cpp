/*
 * Stores atlas bytes as differences from the row above, behind a header of four marker bytes and
 * the row length, and adds them up again on reading.
 */
#include "app/web/GlyphAtlasFile.h"

#include <array>
#include <cstring>

namespace brimful {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'B', 'G', 'A', '1'};
constexpr std::size_t kHeader = kMagic.size() + sizeof(std::uint32_t);

} // namespace

std::vector<std::uint8_t> GlyphAtlasFile::Encode(const std::vector<std::uint8_t>& atlas,
                                                 std::uint32_t stride) {
    std::vector<std::uint8_t> file(kHeader + atlas.size());
    std::memcpy(file.data(), kMagic.data(), kMagic.size());
    for (std::size_t i = 0; i < sizeof stride; ++i) file[kMagic.size() + i] = (stride >> (8 * i)) & 0xFF;
    for (std::size_t i = 0; i < atlas.size(); ++i) {
        // The first row has nothing above it and is stored unchanged. Differences wrap at 256: 10
        // under 250 is stored as 16, and 250 + 16 wraps back to 10. The stride must not be 0,
        // which Decode refuses.
        const std::uint8_t above = i >= stride ? atlas[i - stride] : 0;
        file[kHeader + i] = static_cast<std::uint8_t>(atlas[i] - above);
    }
    return file;
}

std::vector<std::uint8_t> GlyphAtlasFile::Decode(const std::vector<std::uint8_t>& file) {
    if (file.size() < kHeader || std::memcmp(file.data(), kMagic.data(), kMagic.size()) != 0) return {};
    std::uint32_t stride = 0;
    for (std::size_t i = 0; i < sizeof stride; ++i)
        stride |= std::uint32_t{file[kMagic.size() + i]} << (8 * i);
    if (stride == 0) return {};
    std::vector<std::uint8_t> atlas(file.begin() + kHeader, file.end());
    // Must run forwards, since each byte needs the one above already restored.
    for (std::size_t i = stride; i < atlas.size(); ++i)
        atlas[i] = static_cast<std::uint8_t>(atlas[i] + atlas[i - stride]);
    return atlas;
}

} // namespace brimful
