#include "look/FlagLooks.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/gl/draw/LookRegistry.h"

namespace brimful {

namespace {

// A flag is a baked picture of three layers, one per colour: the whole 3:2 flag in the first colour,
// then where the second and the third colour lie on it. In picture units the flag reaches 1 either
// side along x (from the hoist at -1) and kHalfHeight along y.
constexpr float kHalfHeight = 1.0f / 1.5f;

// The GLSL each design sets `d` with, after the shared FlagOutline helper (the layers are clipped to
// the flag there). `h` is kHalfHeight.
struct FlagDesign {
    const char* second;
    const char* third;
};
constexpr const char* kNone = "kFar";
constexpr FlagDesign kHorizontalThree{"q.y - h / 3.0", "q.y + h / 3.0"};    // first colour on top
constexpr FlagDesign kVerticalThree{"-1.0 / 3.0 - q.x", "1.0 / 3.0 - q.x"}; // first colour at the hoist
constexpr FlagDesign kHorizontalTwo{"q.y", kNone};
constexpr FlagDesign kDisc{"length(q) - 0.55 * h", kNone};
constexpr FlagDesign kHoistDisc{"length(q - vec2(-0.1, 0.0)) - 0.6 * h", kNone};
constexpr FlagDesign kNordicCross{"min(abs(q.x + 0.28), abs(q.y)) - 0.16 * h", kNone};
constexpr FlagDesign kCross{
    "min(max(abs(q.x) - 0.16 * h, abs(q.y) - 0.6 * h), max(abs(q.y) - 0.16 * h, abs(q.x) - 0.6 * h))", kNone};
// Two stripes and a hoist triangle of the third colour reaching a little short of the middle.
constexpr FlagDesign kTriangle{"q.y", "(q.x + 0.9 * abs(q.y) / h + 0.1) / length(vec2(1.0, 0.9 / h))"};

// A flag: a simple design of two or three colours.
struct FlagSpec {
    std::string_view name;
    FlagDesign design;
    ColorRgba first, second, third;
};

// Splits 0xRRGGBB into opaque channels from 0 to 1: 0x0055a4 gives 0, 85 / 255 = 0.333 and 164 /
// 255 = 0.643.
constexpr ColorRgba Rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1};
}

constexpr FlagSpec kFlags[] = {
    {"flag-01", kVerticalThree, Rgb(0x0055a4), Rgb(0xffffff), Rgb(0xef4135)},
    {"flag-02", kHorizontalThree, Rgb(0x1a1a1a), Rgb(0xdd0000), Rgb(0xffce00)},
    {"flag-03", kVerticalThree, Rgb(0x009246), Rgb(0xffffff), Rgb(0xce2b37)},
    {"flag-04", kDisc, Rgb(0xffffff), Rgb(0xbc002d), Rgb(0xffffff)},
    {"flag-05", kNordicCross, Rgb(0x006aa7), Rgb(0xfecc02), Rgb(0xfecc02)},
    {"flag-06", kCross, Rgb(0xd52b1e), Rgb(0xffffff), Rgb(0xffffff)},
    {"flag-07", kTriangle, Rgb(0xffffff), Rgb(0xd7141a), Rgb(0x11457e)},
    {"flag-08", kHorizontalTwo, Rgb(0xffffff), Rgb(0xdc143c), Rgb(0xdc143c)},
    {"flag-09", kHorizontalTwo, Rgb(0x0057b7), Rgb(0xffd700), Rgb(0xffd700)},
    {"flag-10", kHorizontalThree, Rgb(0xae1c28), Rgb(0xffffff), Rgb(0x21468b)},
    {"flag-11", kVerticalThree, Rgb(0x169b62), Rgb(0xffffff), Rgb(0xff883e)},
    {"flag-12", kHoistDisc, Rgb(0x006a4e), Rgb(0xf42a41), Rgb(0xf42a41)},
};

// Slightly rounded corners, as a fraction of the half height.
constexpr float kCornerShare = 0.14f;

const std::string kFlagHelpers = R"(
float FlagOutline(vec2 q, float h) {
    return RoundedBox(q, vec2(1.0, h), )" +
                                 std::to_string(kCornerShare) + R"( * h);
}
)";

std::string FlagLayers(const FlagDesign& design) {
    return "        float h = " + std::to_string(kHalfHeight) +
           ";\n"
           "        float flag = FlagOutline(q, h);\n"
           "        d = vec3(flag, max(flag, " +
           design.second + "), max(flag, " + design.third + "));";
}

// The flag keeps a 3:2 shape inside its rectangle; the picture's colour tints it and its alpha fades
// it. A translucent dark band over its edge shades each colour where it meets the edge.
void PaintFlag(ShapeBatch& batch, PictureId picture, const FlagSpec& flag, const PictureSpot& s) {
    const Vec2 half = s.half;
    const Vec2 flagHalf =
        half.x * 2.0f > half.y * 3.0f ? Vec2{half.y * 1.5f, half.y} : Vec2{half.x, half.x / 1.5f};
    const ColorRgba color = s.color;
    const auto tint = [&](ColorRgba c) {
        return ColorRgba{c.r * color.r, c.g * color.g, c.b * color.b, color.a};
    };
    batch.Picture(s.at, picture, flagHalf.x, 0, 0, tint(flag.first), tint(flag.second), tint(flag.third));
    batch.Outline(s.at, flagHalf, flagHalf.y * kCornerShare, std::max(1.0f, flagHalf.y * 0.06f),
                  {0, 0, 0, 0.45f * color.a});
}

} // namespace

void RegisterFlagLooks(LookRegistry& looks) {
    bool helpersAdded = false;
    for (const FlagSpec& flag : kFlags) {
        // The shared helper is written once, with the first flag's entry.
        const PictureId id = looks.Pictures().Add(
            {std::string(flag.name), 0.125f, FlagLayers(flag.design), helpersAdded ? "" : kFlagHelpers});
        helpersAdded = true;
        looks.AddPicture(std::string(flag.name), [id, &flag](ShapeBatch& batch, const PictureSpot& s) {
            PaintFlag(batch, id, flag, s);
        });
    }
}

} // namespace brimful
