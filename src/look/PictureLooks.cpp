#include "look/PictureLooks.h"

#include <algorithm>
#include <string>

#include "platform/gl/draw/Colors.h"
#include "platform/gl/draw/LookRegistry.h"

namespace brimful {

namespace {

constexpr ColorRgba kWhite{1, 1, 1, 1};

// How an icon's layers take its colour: most lie in a darker detail on the main colour; the coin's rim
// and marks are in the detail colour round its face; a badge carries a white mark.
enum class IconColours { Detail, Coin, Badge };

// An icon: its name in content, its layers in picture units (GLSL setting `vec3 d` from `q` and `r`)
// and how it is coloured. A new icon is one more line here.
struct IconSpec {
    const char* name;
    const char* layers;
    IconColours colours;
};

constexpr IconSpec kIcons[] = {
    {"coin", // rim, face, then an inner ring and a slot on the face
     R"(        d = vec3(r - 0.96, r - 0.8,
                 min(abs(r - 0.6) - 0.05, Segment(q, vec2(0.0, -0.28), vec2(0.0, 0.28)) - 0.1));)",
     IconColours::Coin},
    {"gear", // eight teeth round a hub with a hole
     R"(        float sector = 2.0 * PI / 8.0;
        float a = atan(q.y, q.x);
        a = mod(a + sector * 0.5, sector) - sector * 0.5;
        vec2 t = vec2(cos(a), sin(a)) * r;
        d.x = min(r - 0.66, RoundedBox(t - vec2(0.78, 0.0), vec2(0.2, 0.17), 0.06));
        d.x = max(d.x, -(r - 0.28));)",
     IconColours::Detail},
    {"sound", // a speaker and two waves
     R"(        d.x = RoundedBox(q - vec2(-0.6, 0.0), vec2(0.16, 0.24), 0.05);
        d.x = min(d.x, Triangle(q, vec2(-0.5, 0.22), vec2(-0.08, 0.62), vec2(-0.08, -0.62)));
        d.x = min(d.x, Triangle(q, vec2(-0.5, 0.22), vec2(-0.08, -0.62), vec2(-0.5, -0.22)));
        d.x = min(d.x, Arc(q - vec2(-0.08, 0.0), 0.0, 0.85, 0.42, 0.075));
        d.x = min(d.x, Arc(q - vec2(-0.08, 0.0), 0.0, 0.85, 0.74, 0.075));)",
     IconColours::Detail},
    {"haptics", // a phone shaking
     R"(        d.x = abs(RoundedBox(q, vec2(0.3, 0.56), 0.12)) - 0.07;
        d.x = min(d.x, Segment(q, vec2(-0.08, -0.4), vec2(0.08, -0.4)) - 0.05);
        vec2 m = vec2(abs(q.x), q.y);
        d.x = min(d.x, Segment(m, vec2(0.58, -0.3), vec2(0.58, 0.3)) - 0.065);
        d.x = min(d.x, Segment(m, vec2(0.82, -0.16), vec2(0.82, 0.16)) - 0.065);)",
     IconColours::Detail},
    {"cross", // a badge with an X
     R"(        d.x = r - 0.95;
        d.y = Segment(abs(q), vec2(0.0), vec2(0.36, 0.36)) - 0.13;)",
     IconColours::Badge},
    {"music", // two beamed notes
     R"(        d.x = min(length(q - vec2(-0.4, -0.44)) - 0.22, length(q - vec2(0.4, -0.32)) - 0.22);
        d.x = min(d.x, Segment(q, vec2(-0.2, -0.44), vec2(-0.2, 0.5)) - 0.07);
        d.x = min(d.x, Segment(q, vec2(0.6, -0.32), vec2(0.6, 0.62)) - 0.07);
        d.x = min(d.x, Segment(q, vec2(-0.2, 0.5), vec2(0.6, 0.62)) - 0.12);)",
     IconColours::Detail},
    {"motion", // a ball speeding to the right
     R"(        d.x = length(q - vec2(0.4, 0.0)) - 0.34;
        d.x = min(d.x, Segment(q, vec2(-0.7, 0.3), vec2(-0.12, 0.3)) - 0.07);
        d.x = min(d.x, Segment(q, vec2(-0.85, 0.0), vec2(-0.12, 0.0)) - 0.07);
        d.x = min(d.x, Segment(q, vec2(-0.7, -0.3), vec2(-0.12, -0.3)) - 0.07);)",
     IconColours::Detail},
    {"restart", // a clockwise round arrow
     R"(        d.x = Arc(q, radians(-85.0), radians(145.0), 0.55, 0.11);
        vec2 at = 0.55 * vec2(cos(radians(120.0)), sin(radians(120.0)));
        d.x = min(d.x, Arrowhead(q, at, vec2(0.866, 0.5), 0.3));)",
     IconColours::Detail},
    {"undo", // an arrow curling back to the left
     R"(        vec2 c = q - vec2(0.12, -0.12);
        d.x = Arc(c, radians(70.0), radians(110.0), 0.5, 0.11);
        d.x = min(d.x, Arrowhead(c, vec2(-0.5, 0.0), vec2(0.0, -1.0), 0.3));)",
     IconColours::Detail},
    {"play", R"(        d.x = Triangle(q, vec2(-0.38, 0.56), vec2(-0.38, -0.56), vec2(0.6, 0.0)) - 0.1;)",
     IconColours::Detail},
    {"needle", // a pointer towards -y
     R"(        d.x = Triangle(q, vec2(0.0, -0.82), vec2(0.62, 0.5), vec2(-0.62, 0.5)) - 0.12;)",
     IconColours::Detail},
    {"lock", // a padlock: its shackle over a body with a keyhole
     R"(        d.x = RoundedBox(q - vec2(0.0, -0.24), vec2(0.52, 0.4), 0.1);
        d.x = min(d.x, Arc(q - vec2(0.0, 0.16), radians(90.0), radians(90.0), 0.32, 0.1));
        d.x = max(d.x, -(length(q - vec2(0.0, -0.18)) - 0.11));)",
     IconColours::Detail},
    {"tick",
     R"(        d.x = min(Segment(q, vec2(-0.55, 0.0), vec2(-0.15, -0.42)),
                  Segment(q, vec2(-0.15, -0.42), vec2(0.6, 0.45))) - 0.13;)",
     IconColours::Detail},
};

// Five slightly rounded points, the inner radius half the outer; its spread leaves room for a border.
const PictureAtlas::Entry kStar{"star", 0.25f, "        d.x = Star5(q, 0.88, 0.5) - 0.12;", R"(
float Star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
)"};

// Sixteen ramped teeth a fifth of the radius deep round a hub and its hole.
const PictureAtlas::Entry kSaw{"saw", 0.125f, "        d = vec3(SawBlade(q), r - 0.36, r - 0.36 * 0.35);", R"(
// A blade of radius one with ramped teeth: each tooth rises to the full radius at its leading edge.
float SawBlade(vec2 p) {
    const float teeth = 16.0, depth = 0.2;
    float r = length(p);
    float sector = 2.0 * PI / teeth;
    float a = atan(p.y, p.x) + PI;
    float theta = a - floor(a / sector) * sector;
    float f = theta / sector;
    float slope = depth / (sector * max(r, 1e-3));
    float d = (r - (1.0 - depth * f)) / sqrt(1.0 + slope * slope);
    if (r > 1.0 - depth && r < 1.0) {
        d = min(d, r * (sector - theta));
        d = max(d, -r * theta);
    }
    return d;
}
)"};

PicturePainter IconPainter(PictureId picture, IconColours colours) {
    return [picture, colours](ShapeBatch& batch, const PictureSpot& s) {
        const float small = std::min(s.half.x, s.half.y);
        const ColorRgba detail =
            colours == IconColours::Badge ? Faded(kWhite, s.color.a) : Shade(s.color, 0.68f);
        if (colours == IconColours::Coin)
            batch.Picture(s.at, picture, small, 0, 0, detail, s.color, detail);
        else
            batch.Picture(s.at, picture, small, 0, 0, s.color, detail, detail);
    };
}

// A raised button face on a darker lip; held, the face sinks onto the lip.
void PaintPanel(ShapeBatch& batch, const PictureSpot& s) {
    const Vec2 centre = s.at.centre;
    const float small = std::min(s.half.x, s.half.y) * 2.0f;
    const float radius = std::min(small * 0.3f, 36.0f * s.uiScale);
    if (!s.pressed)
        batch.Box({{centre.x, centre.y - s.pressDepth}}, s.half, radius, 0, Shade(s.color, 0.62f), s.color);
    batch.Box({centre}, s.half, radius, std::max(1.0f, small * 0.035f), s.color, Lighter(s.color, 0.3f));
}

void PaintCircle(ShapeBatch& batch, const PictureSpot& s) {
    const float small = std::min(s.half.x, s.half.y);
    batch.Circle(s.at.centre, small, std::max(1.0f, small * 0.1f), s.color, Shade(s.color, 0.75f));
}

} // namespace

GamePictures RegisterPictureLooks(LookRegistry& looks) {
    PictureAtlas& atlas = looks.Pictures();
    for (const IconSpec& icon : kIcons) {
        const PictureId id = atlas.Add({icon.name, 0.125f, icon.layers, ""});
        looks.AddPicture(icon.name, IconPainter(id, icon.colours));
    }
    GamePictures pictures{atlas.Add(kStar), atlas.Add(kSaw)};
    looks.AddPicture("star", [star = pictures.star](ShapeBatch& batch, const PictureSpot& s) {
        const float small = std::min(s.half.x, s.half.y);
        batch.Picture(s.at, star, small, std::max(1.0f, small * 0.12f), 0, s.color, Shade(s.color, 0.7f),
                      s.color);
    });
    looks.AddPicture("circle", PaintCircle);
    looks.AddPicture("panel", PaintPanel);
    return pictures;
}

} // namespace brimful
