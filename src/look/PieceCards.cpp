#include "look/PieceCards.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "look/PiecePainters.h"
#include "platform/Quat.h"
#include "platform/gl/draw/Colors.h"
#include "platform/gl/draw/LookRegistry.h"
#include "screens/PieceCardMotion.h"
#include "screens/PieceIntroUI.h"

namespace brimful {

namespace {

// The colours of the pieces' materials and gates in play.
constexpr ColorRgba kBallColor{1, 1, 1, 1};
constexpr ColorRgba kGateX2{0.969f, 0.145f, 0.522f, 0.78f}; // a gate's colour for its value 2
constexpr ColorRgba kGateX3{0.447f, 0.035f, 0.718f, 0.78f}; // and for 3
constexpr ColorRgba kHiddenGate{0, 1, 1, 0.78f};
constexpr ColorRgba kSawColor{0.902f, 0.224f, 0.275f, 1};
constexpr ColorRgba kRailColor{0.553f, 0.6f, 0.682f, 1};
constexpr ColorRgba kWallColor{0.957f, 0.635f, 0.38f, 1};
constexpr ColorRgba kCupColor{0.945f, 0.98f, 0.933f, 1};
constexpr ColorRgba kCannonColor{0.33f, 0.45f, 0.6f, 1}; // a little lighter, on the dark card
constexpr ColorRgba kPadColor{0.62f, 0.94f, 0.1f, 1};
constexpr ColorRgba kOneWayColor{0.02f, 0.84f, 0.63f, 1};
constexpr ColorRgba kPortalColor{0.62f, 0.31f, 0.87f, 1};
constexpr ColorRgba kPortalExitColor{1.0f, 0.62f, 0.11f, 1};
constexpr ColorRgba kFanColor{0.66f, 0.85f, 0.92f, 1};
constexpr ColorRgba kSpark{1.0f, 0.95f, 0.69f, 1};

constexpr float kBallSize = 0.26f;
constexpr float kTop = 1.15f; // where falling balls come in, just inside the card's top

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
// How far a phase is from a to b, held to 0..1.
float Between(float p, float a, float b) {
    return std::clamp((p - a) / (b - a), 0.0f, 1.0f);
}
// A fall that gathers speed.
float Falling(float t) {
    return t * t;
}

// A piece on a card: its centre and size in card units, where the card's half height is one unit.
// A traced sketch draws only the balls, faintly: the way they came in a still picture.
class CardSketch {
public:
    CardSketch(ShapeBatch& batch, const PictureSpot& card, float phase, bool traced)
        : m_Batch(batch), m_Card(card), m_Unit(card.half.y), m_Phase(phase), m_Traced(traced) {}

    float Phase() const { return m_Phase; }
    bool Traced() const { return m_Traced; }
    float Seconds() const { return m_Phase * PieceCardMotion::kLoopSeconds; }

    PieceSpot At(Vec2 centre, Vec2 size, ColorRgba color, float degrees = 0) const {
        const float turn = degrees * Quat::kDegToRad;
        const Vec2 ux = m_Card.at.axisX * std::cos(turn) + m_Card.at.axisY * std::sin(turn);
        PieceSpot s;
        s.centre = Where(centre);
        s.ux = ux;
        s.uy = {-ux.y, ux.x};
        s.sx = size.x * m_Unit;
        s.sy = size.y * m_Unit;
        s.color = Faded(color, color.a * m_Card.color.a);
        s.alpha = m_Card.color.a;
        s.pixelsPerUnit = m_Unit;
        s.seconds = Seconds();
        return s;
    }
    Vec2 Where(Vec2 p) const {
        return m_Card.at.centre + (m_Card.at.axisX * p.x + m_Card.at.axisY * p.y) * m_Unit;
    }
    // A piece's look, left out of a traced sketch.
    void Piece(void (*paint)(ShapeBatch&, const PieceSpot&), Vec2 centre, Vec2 size, ColorRgba color,
               float degrees = 0) const {
        if (!m_Traced) paint(m_Batch, At(centre, size, color, degrees));
    }
    void Piece(const PiecePainter& paint, Vec2 centre, Vec2 size, ColorRgba color, float degrees = 0) const {
        if (!m_Traced) paint(m_Batch, At(centre, size, color, degrees));
    }
    void Ball(Vec2 centre, float alpha = 1) const {
        if (alpha <= 0) return;
        const float shown = m_Traced ? 0.3f * alpha : alpha;
        PaintBall(m_Batch, At(centre, {kBallSize, kBallSize}, Faded(kBallColor, shown)));
    }
    void Rail(float fromX, float toX, float y) const {
        Piece(PaintRail, {(fromX + toX) * 0.5f, y}, {toX - fromX, 0.07f}, kRailColor);
    }
    // A gate's panel in its colour; its value is the card's label, drawn over it.
    void Gate(Vec2 centre, Vec2 half, ColorRgba color) const {
        if (m_Traced) return;
        const PieceSpot s = At(centre, {1, 1}, color);
        m_Batch.Box(s.Placement(), half * m_Unit, 0.12f * m_Unit, 0.05f * m_Unit, s.color,
                    Lighter(s.color, 0.4f));
    }
    // Sparks flying out from a point as t runs from 0 to 1.
    void Burst(Vec2 at, float t, ColorRgba color = kSpark) const {
        if (m_Traced || t <= 0 || t >= 1) return;
        const ColorRgba c = Faded(color, (1 - t) * m_Card.color.a);
        for (int i = 0; i < 6; ++i) {
            const float a = 1.0471976f * static_cast<float>(i) + 0.4f;
            const Vec2 p = at + Vec2{std::cos(a), std::sin(a)} * (0.1f + 0.4f * t);
            m_Batch.Circle(Where(p), 0.045f * m_Unit, 0, c, c);
        }
    }
    ShapeBatch& Batch() const { return m_Batch; }

private:
    ShapeBatch& m_Batch;
    const PictureSpot& m_Card;
    float m_Unit;
    float m_Phase;
    bool m_Traced;
};

// A ball falls onto a gate at (0, 0) and leaves it as `out` balls, spreading as they fall.
void GateStory(const CardSketch& c, int out, ColorRgba before, ColorRgba after, float gateX = 0) {
    const float p = c.Phase();
    const float meet = PieceCardMotion::kMeet;
    c.Gate({gateX, 0}, {0.95f, 0.22f}, p < meet ? before : after);
    if (p < meet) {
        c.Ball({0, Lerp(kTop, 0.05f, Falling(Between(p, 0, meet)))});
        return;
    }
    const float t = Between(p, meet, 0.92f);
    const float fade = 1 - Between(p, 0.86f, 0.98f);
    for (int i = 0; i < out; ++i) {
        const float spread = (static_cast<float>(i) - 0.5f * static_cast<float>(out - 1)) * 0.32f;
        c.Ball({spread * std::sqrt(t), Lerp(-0.05f, -1.1f, Falling(t))}, fade);
    }
}

void GateCard(const CardSketch& c) {
    GateStory(c, 3, kGateX2, kGateX2);
}

void HiddenGateCard(const CardSketch& c) {
    GateStory(c, 4, kHiddenGate, kGateX3);
}

void MovingGateCard(const CardSketch& c) {
    c.Rail(-1.35f, 1.35f, 0);
    const float x = PieceCardMotion::SlideX(c.Phase());
    const float p = c.Phase();
    if (!c.Traced()) {
        const PieceSpot s = c.At({x, 0}, {1, 1}, kGateX2);
        c.Batch().Box(s.Placement(), Vec2{0.5f, 0.2f} * s.pixelsPerUnit, 0.1f * s.pixelsPerUnit,
                      0.05f * s.pixelsPerUnit, s.color, Lighter(s.color, 0.4f));
    }
    const float meet = PieceCardMotion::kMeet;
    if (p < meet) {
        c.Ball({0, Lerp(kTop, 0.05f, Falling(Between(p, 0, meet)))});
        return;
    }
    const float t = Between(p, meet, 0.92f);
    const float fade = 1 - Between(p, 0.86f, 0.98f);
    for (int i = 0; i < 3; ++i)
        c.Ball({(static_cast<float>(i) - 1) * 0.3f * std::sqrt(t), Lerp(-0.05f, -1.1f, Falling(t))}, fade);
}

void SawCard(const CardSketch& c, const PiecePainter& saw) {
    const float p = c.Phase(), meet = PieceCardMotion::kMeet;
    const Vec2 sawAt{0.55f, -0.3f};
    c.Piece(saw, sawAt, {1.2f, 1.2f}, kSawColor);
    // A ball rolls down towards the saw and is cut where it touches.
    const Vec2 from{-1.7f, 0.85f}, touch{0.05f, -0.02f};
    if (p < meet) c.Ball(Lerp(from, touch, Falling(Between(p, 0, meet))));
    c.Burst(touch, Between(p, meet, meet + 0.3f));
}

void MovingSawCard(const CardSketch& c, const PiecePainter& saw) {
    const float p = c.Phase(), meet = PieceCardMotion::kMeet;
    c.Rail(-1.35f, 1.35f, -0.35f);
    c.Piece(saw, {PieceCardMotion::SlideX(p), -0.35f}, {0.9f, 0.9f}, kSawColor);
    const Vec2 touch{0, 0.05f};
    if (p < meet) c.Ball({0, Lerp(kTop, touch.y, Falling(Between(p, 0, meet)))});
    c.Burst(touch, Between(p, meet, meet + 0.3f));
}

void WallCard(const CardSketch& c) {
    const float p = c.Phase();
    const int hits = PieceCardMotion::WallHitsBy(p);
    const float wallY = -0.35f;
    if (hits < 3 && !c.Traced()) {
        const PieceSpot wall = c.At({0, wallY}, {2.6f, 0.42f}, kWallColor);
        c.Batch().Box(wall.Placement(), {wall.sx * 0.5f, wall.sy * 0.5f}, 0.06f * wall.pixelsPerUnit,
                      0.04f * wall.pixelsPerUnit, wall.color, Shade(wall.color, 0.7f));
    }
    // Each ball falls onto the wall and is stopped there; the last one breaks it.
    float start = 0;
    for (int i = 0; i < 3; ++i) {
        const float hit = PieceCardMotion::kWallHits[i];
        const float x = -0.6f + 0.6f * static_cast<float>(i);
        if (p >= start && p < hit) c.Ball({x, Lerp(kTop, wallY + 0.3f, Falling(Between(p, start, hit)))});
        c.Burst({x, wallY + 0.2f}, Between(p, hit, hit + 0.15f), kWallColor);
        start = hit;
    }
    // Debris of the broken wall, then a ball through where it stood.
    const float broke = PieceCardMotion::kWallHits[2];
    for (const float x : {-0.9f, -0.3f, 0.3f, 0.9f})
        c.Burst({x, wallY}, Between(p, broke, broke + 0.2f), kWallColor);
    const float passer = PieceCardMotion::kWallPasser;
    if (p >= passer) c.Ball({0.3f, Lerp(kTop, -1.2f, Falling(Between(p, passer, 0.95f)))});
}

void CupsCard(const CardSketch& c) {
    const float p = c.Phase();
    for (int cup = 0; cup < 2; ++cup) {
        const float x = cup == 0 ? -0.85f : 0.85f;
        c.Piece(PaintCup, {x, -0.35f}, {1.0f, 1.0f}, kCupColor);
        // Two balls drop into each cup in turn and stay.
        for (int i = 0; i < 2; ++i) {
            const float from = 0.1f + 0.2f * static_cast<float>(2 * i + cup);
            const float lands = from + 0.16f;
            const Vec2 rest{x + (i == 0 ? -0.16f : 0.16f), -0.66f};
            if (p >= lands)
                c.Ball(rest);
            else if (p >= from)
                c.Ball({rest.x, Lerp(kTop, rest.y, Falling(Between(p, from, lands)))});
        }
    }
}

void CannonsCard(const CardSketch& c) {
    const float p = c.Phase();
    for (const float side : {-1.0f, 1.0f}) {
        const float degrees = 25 * side;
        const Vec2 pivot{0.8f * side, -0.45f};
        c.Piece(PaintCannon, pivot, {0.9f, 0.9f}, kCannonColor, degrees);
        // Both barrels fire together, a ball every quarter of the loop.
        const float turn = degrees * Quat::kDegToRad;
        const Vec2 way{-std::sin(turn), std::cos(turn)};
        for (int shot = 0; shot < 2; ++shot) {
            const float t = std::fmod(p + 0.5f * static_cast<float>(shot), 1.0f);
            const Vec2 at = pivot + way * (0.75f + 1.1f * t) + Vec2{0, -0.6f * t * t};
            c.Ball(at, 1 - Between(t, 0.8f, 1.0f));
        }
    }
}

void PadCard(const CardSketch& c) {
    const float p = c.Phase(), meet = PieceCardMotion::kMeet;
    const float padY = -0.75f;
    const float sink = p >= meet ? 0.1f * (1 - Between(p, meet, meet + 0.15f)) : 0;
    c.Piece(PaintPad, {0, padY}, {1.4f, 0.42f}, kPadColor);
    c.Piece(PaintPadPlate, {0, padY + 0.2f - sink}, {1.4f, 0.12f}, kPadColor);
    const Vec2 from{-0.9f, kTop}, land{0, padY + 0.38f};
    if (p < meet) {
        const float t = Between(p, 0, meet);
        c.Ball({Lerp(from.x, land.x, t), Lerp(from.y, land.y, Falling(t))});
        return;
    }
    // Thrown far higher than it fell from, out of the card's top.
    const float t = Between(p, meet, 0.75f);
    c.Ball({Lerp(land.x, 0.7f, t), land.y + 3.2f * t - 0.9f * t * t});
}

void OneWayCard(const CardSketch& c) {
    const float p = c.Phase();
    // Upright in the middle, arrows to the right: balls rolling right pass, balls rolling left bounce.
    c.Piece(PaintOneWay, {0, 0}, {1.4f, 0.3f}, kOneWayColor, -90);
    c.Piece(PaintChevrons, {0, 0}, {1.4f, 0.3f}, Lighter(kOneWayColor, 0.3f), -90);
    const float y = -0.2f;
    if (p < 0.35f) c.Ball({Lerp(-1.7f, 1.7f, Between(p, 0, 0.35f)), y});
    if (p >= 0.35f && p < 0.5f) c.Ball({Lerp(1.7f, 0.3f, Between(p, 0.35f, 0.5f)), y + 0.3f});
    if (p >= 0.5f) c.Ball({Lerp(0.3f, 1.5f, Between(p, 0.5f, 0.8f)), y + 0.3f}, 1 - Between(p, 0.8f, 0.95f));
    if (!c.Traced() && p >= 0.5f && p < 0.62f)
        c.Burst({0.15f, y + 0.3f}, Between(p, 0.5f, 0.62f), kOneWayColor);
}

void PortalCard(const CardSketch& c) {
    const float p = c.Phase(), meet = PieceCardMotion::kMeet;
    const Vec2 mouth{-1.0f, -0.45f}, exit{1.0f, -0.2f};
    constexpr float kExitDegrees = -35; // the exit leans right: balls leave up and to the right
    c.Piece(PaintPortal, mouth, {0.75f, 0.75f}, kPortalColor);
    c.Piece(PaintPortalExit, exit, {0.75f, 0.75f}, kPortalExitColor, kExitDegrees);
    if (p < meet) {
        c.Ball({mouth.x, Lerp(kTop, mouth.y, Falling(Between(p, 0, meet)))});
        return;
    }
    // Out of the exit at the speed it went in, along the exit's arrow, then falling away.
    const float turn = kExitDegrees * Quat::kDegToRad;
    const Vec2 way{-std::sin(turn), std::cos(turn)};
    const float t = Between(p, meet, 0.9f);
    c.Ball(exit + way * (0.45f + 1.4f * t) + Vec2{0, -1.6f * t * t}, 1 - Between(p, 0.85f, 0.95f));
}

void FanCard(const CardSketch& c) {
    const float p = c.Phase(), meet = PieceCardMotion::kMeet;
    // A fan at the left blowing right along its stream.
    const Vec2 fan{-1.5f, -0.35f};
    c.Piece(PaintFanStream, {0.3f, fan.y}, {0.7f, 3.2f}, kFanColor, -90);
    c.Piece(PaintFan, fan, {0.7f, 0.5f}, kFanColor, -90);
    const float bladeTurn = c.Seconds() * 540;
    c.Piece(PaintFanBlades, fan + Vec2{0.05f, 0}, {0.45f, 0.45f}, Shade(kFanColor, 0.85f), -90 + bladeTurn);
    const float dropX = -0.6f;
    if (p < meet) {
        c.Ball({dropX, Lerp(kTop, fan.y + 0.05f, Falling(Between(p, 0, meet)))});
        return;
    }
    // Caught by the stream: carried right, hardly falling.
    const float t = Between(p, meet, 0.9f);
    c.Ball({Lerp(dropX, 1.9f, t * (0.4f + 0.6f * t)), fan.y + 0.05f - 0.15f * t},
           1 - Between(p, 0.85f, 0.95f));
}

using CardStory = std::function<void(const CardSketch&)>;

// A picture that moves through its loop with the image's fill amount, or, at a fill of 1, stands
// still at its story's moment with faint balls where they came from.
PicturePainter MovingCard(CardStory story) {
    return [story = std::move(story)](ShapeBatch& batch, const PictureSpot& spot) {
        if (spot.fill < PieceCardMotion::kStill) {
            story(CardSketch(batch, spot, std::max(0.0f, spot.fill), false));
            return;
        }
        for (const float traced : PieceCardMotion::kTrace) story(CardSketch(batch, spot, traced, true));
        story(CardSketch(batch, spot, PieceCardMotion::kStory, false));
    };
}

} // namespace

void RegisterPieceCards(LookRegistry& looks, const GamePictures& pictures) {
    const PiecePainter saw = SawPainter(pictures.saw);
    const auto card = [&looks](std::string_view key, CardStory story) {
        for (const PieceKind& kind : kPieceKinds) {
            if (kind.key != key) continue;
            looks.AddPicture(std::string(kind.picture), MovingCard(std::move(story)));
            return; // each kind's card is registered once
        }
    };
    card("Gate", GateCard);
    card("HiddenGate", HiddenGateCard);
    card("MovingGate", MovingGateCard);
    card("Saw", [saw](const CardSketch& c) { SawCard(c, saw); });
    card("MovingSaw", [saw](const CardSketch& c) { MovingSawCard(c, saw); });
    card("Wall", WallCard);
    card("Cups", CupsCard);
    card("Cannons", CannonsCard);
    card("Pad", PadCard);
    card("OneWay", OneWayCard);
    card("Portal", PortalCard);
    card("Fan", FanCard);
}

} // namespace brimful
