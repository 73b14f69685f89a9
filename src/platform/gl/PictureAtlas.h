#pragma once

#include <cstdint>

#include "platform/Vec.h"

namespace brimful {

// The pictures whose outlines are baked once as distance fields instead of being worked out per pixel.
enum class Picture : std::uint8_t {
    Coin,
    Gear,
    Sound,
    Haptics,
    Cross,
    Restart,
    Undo,
    Play,
    Needle,
    Tick,
    Star, // five points, inner radius half the outer, slightly rounded
    Saw,  // sixteen ramped teeth a fifth of the radius deep round a hub and its hole
};

// Where the baked pictures sit in the atlas texture. Each has a square cell reaching kReach picture
// units either side of its centre (the picture itself fits in -1..1, 1 being its half size). The
// cell's green, blue and alpha channels hold the signed distances of up to three layers, encoded as
// 0.5 - distance / (2 spread), so `spread` units either way of the edge; the red channel is left to
// the glyphs that share the texture.
class PictureAtlas {
public:
    static constexpr int kCount = 12;
    static constexpr float kReach = 1.25f;
    static constexpr int kLargestCell = 256; // texels

    // How far from its edges a picture's distances reach: enough for the antialiased edge of a
    // picture a few pixels across and, for the star, its border; no more, since the eight bits of a
    // texel share the range.
    static float Spread(Picture picture) { return picture == Picture::Star ? 0.25f : 0.125f; }

    // How a quad's corners find their picture: atlas uv = centre + local units * perUnit, kept inside
    // the bounds so that no neighbour bleeds in.
    struct Mapping {
        Vec2 centre;
        Vec2 perUnit;
        Vec2 min, max;
    };

    // Lays the cells out in rows from the texture's origin: the largest cells (up to kLargestCell)
    // that all fit. False when not even small cells fit.
    bool Layout(Vec2Int textureSize);
    bool IsLaidOut() const { return m_Cell > 0; }

    int CellSize() const { return m_Cell; }
    // The texel at the cell's bottom-left corner.
    Vec2Int CellOrigin(Picture picture) const;
    Mapping Map(Picture picture) const;

    static Picture FromIcon(int icon) { return static_cast<Picture>(icon - 1); }

private:
    Vec2Int m_Texture;
    int m_Cell = 0;
    int m_PerRow = 0;
};

} // namespace brimful
