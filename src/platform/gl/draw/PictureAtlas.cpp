/*
 * Keeps a list of pictures and assigns each a square cell in a shared texture by its index.
 * Pictures are added first, then Layout picks the cell size, and CellOrigin and Map derive
 * positions from it. Until a layout succeeds, those two return empty values.
 */
#include "platform/gl/draw/PictureAtlas.h"

#include <utility>

namespace brimful {

PictureId PictureAtlas::Add(Entry entry) {
    const PictureId known = Find(entry.name);
    if (known.Valid()) {
        // Replacing in place keeps the index, so ids already handed out stay valid.
        m_Entries[static_cast<std::size_t>(known.index)] = std::move(entry);
        return known;
    }
    m_Entries.push_back(std::move(entry));
    return {Count() - 1};
}

PictureId PictureAtlas::Find(std::string_view name) const {
    for (std::size_t i = 0; i < m_Entries.size(); ++i)
        if (m_Entries[i].name == name) return {static_cast<int>(i)};
    return {};
}

float PictureAtlas::Spread(PictureId picture) const {
    // An id that names no entry gets the same spread as a default Entry.
    if (picture.index < 0 || picture.index >= Count()) return 0.125f;
    return m_Entries[static_cast<std::size_t>(picture.index)].spread;
}

bool PictureAtlas::Layout(Vec2Int textureSize) {
    m_Texture = textureSize;
    m_Cell = 0;
    m_PerRow = 0;
    // Smaller than this, a picture would lose its details.
    constexpr int kSmallestCell = 32;
    const int count = Count() > 0 ? Count() : 1;
    // Halves the cell until the rows fit: 12 pictures in 512x512 would need six rows of 256, but
    // at 128 they take three rows of four, 384 texels high.
    for (int cell = kLargestCell; cell >= kSmallestCell; cell /= 2) {
        const int perRow = textureSize.x / cell;
        if (perRow <= 0) continue;
        const int rows = (count + perRow - 1) / perRow;
        if (rows * cell > textureSize.y) continue;
        m_Cell = cell;
        m_PerRow = perRow;
        return true;
    }
    return false;
}

Vec2Int PictureAtlas::CellOrigin(PictureId picture) const {
    if (m_PerRow <= 0 || !picture.Valid()) return {};
    const int index = picture.index;
    // With four cells of 128 per row, index 6 is column 2 of row 1, at (256, 128).
    return {(index % m_PerRow) * m_Cell, (index / m_PerRow) * m_Cell};
}

PictureAtlas::Mapping PictureAtlas::Map(PictureId picture) const {
    if (m_Cell <= 0) return {};
    const Vec2Int origin = CellOrigin(picture);
    const float w = static_cast<float>(m_Texture.x), h = static_cast<float>(m_Texture.y);
    const float half = static_cast<float>(m_Cell) * 0.5f;
    Mapping m;
    m.centre = {(static_cast<float>(origin.x) + half) / w, (static_cast<float>(origin.y) + half) / h};
    // One picture unit is half a cell divided by kReach: 51.2 texels in a cell of 128, which
    // leaves 12.8 around the picture for its distances.
    m.perUnit = {half / kReach / w, half / kReach / h};
    // Half a texel in from the cell's edge, so bilinear reads stay inside it.
    m.min = {(static_cast<float>(origin.x) + 0.5f) / w, (static_cast<float>(origin.y) + 0.5f) / h};
    m.max = {(static_cast<float>(origin.x + m_Cell) - 0.5f) / w,
             (static_cast<float>(origin.y + m_Cell) - 0.5f) / h};
    return m;
}

} // namespace brimful
