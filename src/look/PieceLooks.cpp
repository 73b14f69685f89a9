#include "look/PieceLooks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Quat.h"
#include "platform/gl/draw/Colors.h"
#include "platform/gl/draw/LookRegistry.h"

namespace brimful {

namespace {

constexpr ColorRgba kWhite{1, 1, 1, 1};
// A saw's hole darkens its hub and lets a little of what is behind show through.
constexpr ColorRgba kSawHole{0, 0, 0, 0.35f};

float MinScale(const PieceSpot& s) {
    return std::min(s.sx, s.sy);
}

void PaintBall(ShapeBatch& batch, const PieceSpot& s) {
    const Vec2 half{s.sx * 0.5f, s.sy * 0.5f};
    const float r = MinScale(s) * 0.5f;
    batch.Box(s.Placement(), half, r, std::max(1.0f, r * 0.12f), s.color, Shade(s.color, 0.78f));
    if (r >= 4) // a soft glint, fixed towards the top-left whatever the ball's spin
        batch.Circle(s.centre + Vec2{-0.3f * r, 0.32f * r}, r * 0.26f, 0, Faded(kWhite, 0.4f * s.alpha),
                     kWhite);
}

PiecePainter SawPainter(PictureId saw) {
    return [saw](ShapeBatch& batch, const PieceSpot& s) {
        const float r = MinScale(s) * 0.5f;
        // Wrapped in double precision, so saws stay smooth after hours of play.
        const float degrees = static_cast<float>(std::fmod(s.seconds * kSawDegreesPerSecond, 360.0));
        const float spin = degrees * Quat::kDegToRad;
        const float c = std::cos(spin), sn = std::sin(spin);
        const ShapePlacement at{s.centre, s.ux * c + s.uy * sn, s.uy * c - s.ux * sn};
        batch.Picture(at, saw, r, 0, 1, s.color, Shade(s.color, 0.55f), kSawHole);
    };
}

void PaintCup(ShapeBatch& batch, const PieceSpot& s) {
    const ColorRgba color = s.color, dark = Shade(color, 0.78f);
    const float w = s.sx, h = s.sy;
    const float th = std::clamp(0.13f * s.pixelsPerUnit, 2.0f, 0.22f * std::min(w, h));
    const float r = th * 0.5f;
    // Straight sides, so the glass stands where a cup's walls are.
    const float topX = w * 0.5f - r, bottomX = topX;
    const float topY = h * 0.5f - r, bottomY = -h * 0.5f + r;
    const auto at = [&](float x, float y) { return s.centre + s.ux * x + s.uy * y; };
    // The inside, a faint glass.
    const ColorRgba glass = Faded(Lighter(color, 0.5f), 0.24f);
    batch.Box({at(0, (topY + bottomY) * 0.5f), s.ux, s.uy}, {topX, (topY - bottomY) * 0.5f}, 0, 0, glass,
              glass);
    batch.Capsule(at(-topX, topY), at(-bottomX, bottomY), r, 0, color, dark);
    batch.Capsule(at(topX, topY), at(bottomX, bottomY), r, 0, color, dark);
    batch.Capsule(at(-bottomX, bottomY), at(bottomX, bottomY), r, 0, color, dark);
    // Rims on top of the walls.
    batch.Circle(at(-topX, topY), r * 1.25f, 0, Lighter(color, 0.25f), color);
    batch.Circle(at(topX, topY), r * 1.25f, 0, Lighter(color, 0.25f), color);
}

// Pivot at the origin, barrel along +y.
void PaintCannon(ShapeBatch& batch, const PieceSpot& s) {
    const ColorRgba color = s.color, dark = Shade(color, 0.78f);
    const float minScale = MinScale(s);
    batch.Circle(s.Point(0, 0), minScale * 0.42f, std::max(1.0f, minScale * 0.05f), Shade(color, 0.7f),
                 Shade(color, 0.5f));
    batch.Box({s.Point(0, 0.3f), s.ux, s.uy}, {s.sx * 0.27f, s.sy * 0.5f}, s.sx * 0.12f,
              std::max(1.0f, minScale * 0.04f), color, dark);
    batch.Box({s.Point(0, 0.74f), s.ux, s.uy}, {s.sx * 0.33f, s.sy * 0.09f}, s.sx * 0.06f, 0,
              Shade(color, 0.7f), dark);
}

void PaintRail(ShapeBatch& batch, const PieceSpot& s) {
    const ColorRgba color = s.color, dark = Shade(color, 0.78f);
    const float r = std::max(1.0f, s.sy * 0.5f);
    const ColorRgba track = Faded(Shade(color, 0.85f), 0.9f);
    batch.Capsule(s.Point(-0.5f, 0), s.Point(0.5f, 0), r, 0, track, track);
    batch.Circle(s.Point(-0.5f, 0), r * 2.4f, r * 0.6f, Lighter(color, 0.2f), dark);
    batch.Circle(s.Point(0.5f, 0), r * 2.4f, r * 0.6f, Lighter(color, 0.2f), dark);
}

// A star with a border of the given share of its size.
PiecePainter StarPainter(PictureId star, float border) {
    return [star, border](ShapeBatch& batch, const PieceSpot& s) {
        const float minScale = MinScale(s);
        batch.Picture(s.Placement(), star, minScale * 0.5f, std::max(1.0f, minScale * border), 0, s.color,
                      Shade(s.color, 0.7f), s.color);
    };
}

void PaintDot(ShapeBatch& batch, const PieceSpot& s) {
    const float minScale = MinScale(s);
    batch.Circle(s.centre, minScale * 0.5f, std::max(1.0f, minScale * 0.06f), s.color, Shade(s.color, 0.75f));
}

// The colours of the pieces' materials in play.
constexpr ColorRgba kBallColor{1, 1, 1, 1};
constexpr ColorRgba kGateColor{0.3f, 0.8f, 0.95f, 0.78f};
constexpr ColorRgba kSawColor{0.902f, 0.224f, 0.275f, 1};
constexpr ColorRgba kRailColor{0.553f, 0.6f, 0.682f, 1};
constexpr ColorRgba kWallColor{0.957f, 0.635f, 0.38f, 1};
constexpr ColorRgba kCupColor{0.945f, 0.98f, 0.933f, 1};
constexpr ColorRgba kCannonColor{0.33f, 0.45f, 0.6f, 1}; // a little lighter, on the dark card

// A piece on a card: its centre and size in card units, where the card's half height is one unit.
class CardSketch {
public:
    CardSketch(ShapeBatch& batch, const PictureSpot& card)
        : m_Batch(batch), m_Card(card), m_Unit(card.half.y) {}

    PieceSpot At(Vec2 centre, Vec2 size, ColorRgba color, float degrees = 0) const {
        const float turn = degrees * Quat::kDegToRad;
        const Vec2 ux = m_Card.at.axisX * std::cos(turn) + m_Card.at.axisY * std::sin(turn);
        PieceSpot s;
        s.centre = m_Card.at.centre + (m_Card.at.axisX * centre.x + m_Card.at.axisY * centre.y) * m_Unit;
        s.ux = ux;
        s.uy = {-ux.y, ux.x};
        s.sx = size.x * m_Unit;
        s.sy = size.y * m_Unit;
        s.color = Faded(color, color.a * m_Card.color.a);
        s.alpha = m_Card.color.a;
        s.pixelsPerUnit = m_Unit;
        return s;
    }
    void Ball(Vec2 centre) const { PaintBall(m_Batch, At(centre, {0.26f, 0.26f}, kBallColor)); }
    void Rail(float fromX, float toX, float y) const {
        PaintRail(m_Batch, At({(fromX + toX) * 0.5f, y}, {toX - fromX, 0.07f}, kRailColor));
    }
    // A gate's panel: filled when shown, only its outline while hidden.
    void Gate(Vec2 centre, Vec2 half, bool hidden) const {
        const PieceSpot s = At(centre, {1, 1}, kGateColor);
        const float border = 0.05f * m_Unit;
        const ColorRgba fill = hidden ? Faded(s.color, 0.12f * s.alpha) : s.color;
        m_Batch.Box(s.Placement(), half * m_Unit, 0.12f * m_Unit, border, fill, Lighter(s.color, 0.4f));
    }
    ShapeBatch& Batch() const { return m_Batch; }

private:
    ShapeBatch& m_Batch;
    const PictureSpot& m_Card;
    float m_Unit;
};

void DrawGateCard(const CardSketch& c, bool hidden) {
    c.Ball({0, 0.72f});
    c.Gate({0, 0}, {1.2f, 0.28f}, hidden);
    if (hidden) return; // the gate shows itself only when a ball passes
    for (const float x : {-0.4f, 0.0f, 0.4f}) c.Ball({x, -0.68f});
}

void RegisterPieceCards(LookRegistry& looks, const GamePictures& pictures) {
    const PiecePainter saw = SawPainter(pictures.saw);
    const auto card = [&looks](std::string_view name, auto draw) {
        looks.AddPicture(std::string(name), [draw](ShapeBatch& batch, const PictureSpot& spot) {
            draw(CardSketch(batch, spot));
        });
    };
    card(kPieceCardPictures[0], [](const CardSketch& c) { DrawGateCard(c, false); });
    card(kPieceCardPictures[1], [](const CardSketch& c) { DrawGateCard(c, true); });
    card(kPieceCardPictures[2], [](const CardSketch& c) {
        c.Rail(-1.6f, 1.6f, 0);
        c.Gate({0.5f, 0}, {0.8f, 0.26f}, false);
    });
    card(kPieceCardPictures[3], [saw](const CardSketch& c) {
        saw(c.Batch(), c.At({0, 0}, {1.5f, 1.5f}, kSawColor));
        c.Ball({1.25f, 0.55f});
    });
    card(kPieceCardPictures[4], [saw](const CardSketch& c) {
        c.Rail(-1.6f, 1.6f, 0);
        saw(c.Batch(), c.At({-0.55f, 0}, {1.2f, 1.2f}, kSawColor));
    });
    card(kPieceCardPictures[5], [](const CardSketch& c) {
        const PieceSpot wall = c.At({0, -0.35f}, {2.6f, 0.42f}, kWallColor);
        c.Batch().Box(wall.Placement(), {wall.sx * 0.5f, wall.sy * 0.5f}, 0.06f * wall.pixelsPerUnit,
                      0.04f * wall.pixelsPerUnit, wall.color, Shade(wall.color, 0.7f));
        for (const float x : {-0.6f, 0.1f, 0.7f}) c.Ball({x, 0.25f + 0.3f * (x > 0 ? x : -x)});
    });
    card(kPieceCardPictures[6], [](const CardSketch& c) {
        for (const float x : {-0.85f, 0.85f}) {
            PaintCup(c.Batch(), c.At({x, -0.25f}, {1.0f, 1.1f}, kCupColor));
            c.Ball({x - 0.18f, -0.62f});
            c.Ball({x + 0.14f, -0.62f});
        }
    });
    card(kPieceCardPictures[7], [](const CardSketch& c) {
        PaintCannon(c.Batch(), c.At({-0.8f, -0.3f}, {1.0f, 1.0f}, kCannonColor, -25));
        PaintCannon(c.Batch(), c.At({0.8f, -0.3f}, {1.0f, 1.0f}, kCannonColor, 25));
        c.Ball({-0.3f, 0.8f}); // leaving each barrel
        c.Ball({0.3f, 0.8f});
    });
}

} // namespace

void RegisterPieceLooks(LookRegistry& looks, const GamePictures& pictures) {
    looks.AddMesh("circle", {PaintBall, LookBand::Pieces, 0.5f});
    looks.AddMesh("saw", {SawPainter(pictures.saw)});
    looks.AddMesh("cup", {PaintCup});
    looks.AddMesh("cannon", {PaintCannon});
    looks.AddMesh("rail", {PaintRail});
    looks.AddMesh("star", {StarPainter(pictures.star, 0.07f)});
    looks.AddSprite("star", {StarPainter(pictures.star, 0.06f)});
    looks.AddSprite("circle", {PaintDot});
    RegisterPieceCards(looks, pictures);
}

} // namespace brimful
