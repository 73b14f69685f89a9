/*
 * Turns a table of flag designs into named pictures. Registration adds one painter per table row;
 * when called, the painter fits the flag into the spot it is given, tints its colours and hands
 * the design to the batch as one flag shape. The painters refer to their rows instead of copying
 * them, which works because the table has static storage.
 */
#include "look/FlagLooks.h"

#include <string>
#include <string_view>

#include "platform/gl/draw/LookRegistry.h"

namespace brimful {

namespace {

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

// Designs with two colours still fill the third field, by repeating one of the two.
constexpr FlagSpec kFlags[] = {
    {"flag-01", FlagDesign::VerticalThree, Rgb(0x0055a4), Rgb(0xffffff), Rgb(0xef4135)},
    {"flag-02", FlagDesign::HorizontalThree, Rgb(0x1a1a1a), Rgb(0xdd0000), Rgb(0xffce00)},
    {"flag-03", FlagDesign::VerticalThree, Rgb(0x009246), Rgb(0xffffff), Rgb(0xce2b37)},
    {"flag-04", FlagDesign::Disc, Rgb(0xffffff), Rgb(0xbc002d), Rgb(0xffffff)},
    {"flag-05", FlagDesign::NordicCross, Rgb(0x006aa7), Rgb(0xfecc02), Rgb(0xfecc02)},
    {"flag-06", FlagDesign::Cross, Rgb(0xd52b1e), Rgb(0xffffff), Rgb(0xffffff)},
    {"flag-07", FlagDesign::Triangle, Rgb(0xffffff), Rgb(0xd7141a), Rgb(0x11457e)},
    {"flag-08", FlagDesign::HorizontalTwo, Rgb(0xffffff), Rgb(0xdc143c), Rgb(0xdc143c)},
    {"flag-09", FlagDesign::HorizontalTwo, Rgb(0x0057b7), Rgb(0xffd700), Rgb(0xffd700)},
    {"flag-10", FlagDesign::HorizontalThree, Rgb(0xae1c28), Rgb(0xffffff), Rgb(0x21468b)},
    {"flag-11", FlagDesign::VerticalThree, Rgb(0x169b62), Rgb(0xffffff), Rgb(0xff883e)},
    {"flag-12", FlagDesign::HoistDisc, Rgb(0x006a4e), Rgb(0xf42a41), Rgb(0xf42a41)},
};

// The flag keeps a 3:2 shape inside its rectangle; the picture's colour tints it and its alpha fades it.
void PaintFlag(ShapeBatch& batch, const FlagSpec& flag, const PictureSpot& s) {
    const Vec2 half = s.half;
    // In half sizes, 60 by 20 is wider than 3:2, so the height decides and gives 30 by 20; 30 by
    // 40 is taller, so the width decides and gives 30 by 20 too.
    const Vec2 flagHalf =
        half.x * 2.0f > half.y * 3.0f ? Vec2{half.y * 1.5f, half.y} : Vec2{half.x, half.x / 1.5f};
    const ColorRgba color = s.color;
    const auto tint = [&](ColorRgba c) {
        return ColorRgba{c.r * color.r, c.g * color.g, c.b * color.b, color.a};
    };
    batch.Flag(s.at, flagHalf, flag.design, tint(flag.first), tint(flag.second), tint(flag.third));
}

} // namespace

void RegisterFlagLooks(LookRegistry& looks) {
    for (const FlagSpec& flag : kFlags)
        looks.AddPicture(std::string(flag.name),
                         [&flag](ShapeBatch& batch, const PictureSpot& s) { PaintFlag(batch, flag, s); });
}

} // namespace brimful
