#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Vec.h"

namespace brimful {

// A picture registered with the atlas, by its place in the atlas's list.
struct PictureId {
    int index = -1;
    bool Valid() const { return index >= 0; }
};

// The pictures whose outlines are baked once as distance fields instead of being worked out per pixel,
// and where they sit in the atlas texture. Each picture is a piece of GLSL registered with the atlas
// (the game's own shapes stay out of the engine); each has a square cell reaching kReach picture units
// either side of its centre (the picture itself fits in -1..1, 1 being its half size). The cell's
// green, blue and alpha channels hold the signed distances of up to three layers, encoded as
// 0.5 - distance / (2 spread), so `spread` units either way of the edge; the red channel is left to
// the glyphs that share the texture.
class PictureAtlas {
public:
    static constexpr float kReach = 1.25f;
    static constexpr int kLargestCell = 256; // texels

    // A picture's outline: `layers` is the body of a GLSL block that sets `vec3 d` (the distances of
    // up to three layers, kFar for none) from `vec2 q` (the point in picture units) and `float r`
    // (its length); `helpers` holds GLSL functions it calls beyond the shared ones (RoundedBox, Segment,
    // Triangle, Arc, Arrowhead). `spread`: how far from its edges its distances reach, enough for the
    // antialiased edge of a picture a few pixels across and any border; no more, since the eight bits
    // of a texel share the range.
    struct Entry {
        std::string name;
        float spread = 0.125f;
        std::string layers;
        std::string helpers;
    };

    // How a quad's corners find their picture: atlas uv = centre + local units * perUnit, kept inside
    // the bounds so that no neighbour bleeds in.
    struct Mapping {
        Vec2 centre;
        Vec2 perUnit;
        Vec2 min, max;
    };

    // Adds a picture (before the atlas is laid out); a name given again replaces its entry.
    PictureId Add(Entry entry);
    PictureId Find(std::string_view name) const;
    int Count() const { return static_cast<int>(m_Entries.size()); }
    const std::vector<Entry>& Entries() const { return m_Entries; }
    float Spread(PictureId picture) const;

    // Lays the cells out in rows from the texture's origin: the largest cells (up to kLargestCell)
    // that all fit. False when not even small cells fit.
    bool Layout(Vec2Int textureSize);
    bool IsLaidOut() const { return m_Cell > 0; }

    int CellSize() const { return m_Cell; }
    // The texel at the cell's bottom-left corner.
    Vec2Int CellOrigin(PictureId picture) const;
    Mapping Map(PictureId picture) const;

private:
    std::vector<Entry> m_Entries;
    Vec2Int m_Texture;
    int m_Cell = 0;
    int m_PerRow = 0;
};

} // namespace brimful
