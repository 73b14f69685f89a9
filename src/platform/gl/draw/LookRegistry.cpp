/*
 * Keeps painters by name in separate maps for meshes, sprites and pictures, plus one painter for
 * lines. The constructor registers the plain box and plain line, so drawing has a fallback before
 * anything else is added. Lookups return a pointer into the map, or null for an unknown name.
 */
#include "platform/gl/draw/LookRegistry.h"

#include <algorithm>
#include <utility>

#include "platform/gl/draw/Colors.h"

namespace brimful {

namespace {

template <class Map> auto* Found(const Map& map, std::string_view name) {
    const auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

LookRegistry::LookRegistry() {
    // PlainMesh dereferences this entry without a check, so it must exist from the start.
    AddMesh(std::string(kPlainMesh), {PaintPlainBox, LookBand::Pieces});
    m_Line = PaintPlainLine;
}

void LookRegistry::AddMesh(std::string name, PieceLook look) {
    // A name given again replaces the look in place, and pointers from FindMesh then see the new
    // one.
    m_Meshes[std::move(name)] = std::move(look);
}

void LookRegistry::AddSprite(std::string name, PieceLook look) {
    m_Sprites[std::move(name)] = std::move(look);
}

void LookRegistry::AddPicture(std::string name, PicturePainter paint) {
    m_PicturePainters[std::move(name)] = std::move(paint);
}

const PieceLook* LookRegistry::FindMesh(std::string_view name) const {
    return Found(m_Meshes, name);
}

const PieceLook* LookRegistry::FindSprite(std::string_view name) const {
    return Found(m_Sprites, name);
}

const PicturePainter* LookRegistry::FindPicture(std::string_view name) const {
    return Found(m_PicturePainters, name);
}

void LookRegistry::PaintPlainBox(ShapeBatch& batch, const PieceSpot& s) {
    const Vec2 half{s.sx * 0.5f, s.sy * 0.5f};
    const float small = std::min(half.x, half.y);
    // The smaller limit wins: 80x40 pixels at 100 pixels per unit gives min(9, 12) = 9.
    const float radius = std::min(small * 0.45f, 0.12f * s.pixelsPerUnit);
    batch.Box(s.Placement(), half, radius, std::clamp(small * 0.18f, 1.0f, 0.05f * s.pixelsPerUnit), s.color,
              Shade(s.color, 0.78f));
}

void LookRegistry::PaintPlainLine(ShapeBatch& batch, const LineSpot& s) {
    batch.Capsule(s.a, s.b, s.radius, std::max(1.0f, s.radius * 0.22f), s.color, Shade(s.color, 0.75f));
}

} // namespace brimful
