#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Vec.h"
#include "platform/gl/draw/PictureAtlas.h"
#include "platform/gl/draw/ShapeBatch.h"

namespace brimful {

// A mesh or a sprite seen on the viewport: its centre, unit axes and pixels per local unit along them,
// with what its look needs of the frame.
struct PieceSpot {
    Vec2 centre;
    Vec2 ux, uy;
    float sx = 0, sy = 0;
    ColorRgba color;         // material or tint, flashed and faded
    float alpha = 1;         // the fade alone, for parts of fixed colour
    float pixelsPerUnit = 1; // of the world
    double seconds = 0;      // the scene's time, for looks that move by themselves

    Vec2 Point(float lx, float ly) const { return centre + ux * (lx * sx) + uy * (ly * sy); }
    ShapePlacement Placement() const { return {centre, ux, uy}; }
};

// A named picture in a rectangle: a sprite's in the world or an image's on the interface.
struct PictureSpot {
    ShapePlacement at;
    Vec2 half; // pixels
    ColorRgba color;
    float uiScale = 1;    // canvas units to pixels
    float pressDepth = 0; // pixels a held button sinks (at.centre has sunk already when pressed)
    bool pressed = false;
    float fill = 1; // an image's fill amount, which a moving picture reads as how far it is through its loop
};

// A drawn line along a curve: its ends in the world and on the viewport, its half width in pixels.
struct LineSpot {
    Vec3 worldA, worldB;
    Vec2 a, b;
    float radius = 1;
    ColorRgba color;
    std::string_view pattern; // the material's texture: what a line look may draw it in ("" plain)
};

using PiecePainter = std::function<void(ShapeBatch&, const PieceSpot&)>;
using PicturePainter = std::function<void(ShapeBatch&, const PictureSpot&)>;
using LinePainter = std::function<void(ShapeBatch&, const LineSpot&)>;

// Where a piece's look is drawn among the bands: with the pieces, or over the drawn lines (the tools
// that draw them).
enum class LookBand : std::uint8_t { Pieces, OverLines };

struct PieceLook {
    PiecePainter paint;
    LookBand band = LookBand::Pieces;
    // How far from its centre the look draws, in its own units along each axis (a unit box reaches
    // 0.5); a look off the screen by more is not drawn. 0: not said, always drawn.
    float reach = 0;
};

// The looks the frame builder draws, by mesh or sprite name, registered by the game before the
// renderer starts; the engine itself knows only a plain box (the default mesh) and a plain line.
// Sprites are looked up as world sprites first, then as pictures, which images draw as well.
class LookRegistry {
public:
    static constexpr std::string_view kPlainMesh = "box";

    LookRegistry();

    void AddMesh(std::string name, PieceLook look);
    void AddSprite(std::string name, PieceLook look);
    void AddPicture(std::string name, PicturePainter paint);
    void SetLine(LinePainter paint) { m_Line = std::move(paint); }
    // The atlas that bakes the pictures' outlines; register them before the renderer starts.
    PictureAtlas& Pictures() { return m_Atlas; }
    const PictureAtlas& Pictures() const { return m_Atlas; }

    const PieceLook* FindMesh(std::string_view name) const;
    // The plain box: what a mesh of a name nobody registered is drawn as.
    const PieceLook& PlainMesh() const { return *FindMesh(kPlainMesh); }
    const PieceLook* FindSprite(std::string_view name) const;
    const PicturePainter* FindPicture(std::string_view name) const;
    const LinePainter& Line() const { return m_Line; }

    bool KnowsMesh(std::string_view name) const { return FindMesh(name) != nullptr; }
    bool KnowsSprite(std::string_view name) const {
        return FindSprite(name) != nullptr || FindPicture(name) != nullptr;
    }

    // The engine's own looks, for the game to draw with or on.
    static void PaintPlainBox(ShapeBatch& batch, const PieceSpot& spot);
    static void PaintPlainLine(ShapeBatch& batch, const LineSpot& spot);

private:
    std::map<std::string, PieceLook, std::less<>> m_Meshes;
    std::map<std::string, PieceLook, std::less<>> m_Sprites;
    std::map<std::string, PicturePainter, std::less<>> m_PicturePainters;
    LinePainter m_Line;
    PictureAtlas m_Atlas;
};

} // namespace brimful
