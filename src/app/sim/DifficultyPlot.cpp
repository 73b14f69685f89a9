/*
 * Draws a bar chart of level difficulties into a pixel buffer and writes it as a PNG.
 * DifficultyPlot::Write sizes a Canvas from the number of grades, then paints the grid, the bars
 * and the chapter marks in that order, because later fills cover earlier ones. All drawing, text
 * included, ends in Canvas::Fill, which works in pixels from the bottom left. BarLeft and Height
 * turn a grade's index and difficulty into those pixels.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/sim/Grader.h"
#include "platform/desktop/PngFile.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace brimful {

namespace {

using Rgb = std::array<std::uint8_t, 3>;

// A bar and its gap make a column of 18 pixels, and 320 pixels for 10 units give 32 pixels a unit.
constexpr int kBar = 14, kGap = 4, kPlotHeight = 320;
constexpr int kLeft = 56, kRight = 24, kTop = 56, kBottom = 64;
constexpr double kMaxDifficulty = 10;
constexpr Rgb kBackground{24, 26, 33}, kInk{225, 228, 235}, kFaint{55, 55, 55}, kAxis{150, 150, 150};
constexpr Rgb kChapter{120, 170, 240};

// Holds four bytes a pixel with the bottom row first, so a larger y lies further into the buffer.
class Canvas {
public:
    Canvas(int width, int height)
        : m_Size{width, height}, m_Pixels(static_cast<std::size_t>(width * height) * 4) {
        Fill(0, 0, width, height, kBackground);
    }
    int Width() const { return m_Size.x; }
    int Height() const { return m_Size.y; }

    // x, y from the bottom left.
    void Fill(int x, int y, int w, int h, const Rgb& rgb) {
        // The rectangle is clipped to the picture, so text or marks that run over an edge are cut
        // off instead of writing outside the buffer. A width or height of zero draws nothing.
        for (int row = std::max(0, y); row < std::min(m_Size.y, y + h); ++row)
            for (int col = std::max(0, x); col < std::min(m_Size.x, x + w); ++col) {
                std::uint8_t* p = &m_Pixels[static_cast<std::size_t>(row * m_Size.x + col) * 4];
                p[0] = rgb[0];
                p[1] = rgb[1];
                p[2] = rgb[2];
                p[3] = 255;
            }
    }

    // Text in stb's easy font, `scale` pixels a font unit, its left at x and its middle at y
    // (from the bottom left); `centred` puts its middle at x instead.
    void Text(const std::string& text, int x, int y, int scale, const Rgb& rgb, bool centred = false) {
        // The font functions take a pointer to non-const characters, hence the copy.
        std::string chars = text;
        const int width = stb_easy_font_width(chars.data()) * scale;
        const int left = centred ? x - width / 2 : x;
        // Leaves room for 64 quads a character, each of four vertices the size of four floats. The
        // byte size is passed to the print call as the limit.
        std::vector<float> quads(chars.size() * 64 * 4 * 4);
        const int count = stb_easy_font_print(0, 0, chars.data(), nullptr, quads.data(),
                                              static_cast<int>(quads.size() * sizeof(float)));
        constexpr int kGlyphHeight = 7; // the font's capitals are 7 units tall, from y = 0 down
        for (int q = 0; q < count; ++q) {
            // Four vertices of x, y, z and a colour a quad; the first and third are opposite corners.
            const float* v = &quads[static_cast<std::size_t>(q) * 16];
            // Each edge is rounded after scaling, so quads that share an edge still meet without a
            // gap.
            const int x0 = static_cast<int>(std::lround(v[0] * scale)),
                      y0 = static_cast<int>(std::lround(v[1] * scale));
            const int x1 = static_cast<int>(std::lround(v[8] * scale)),
                      y1 = static_cast<int>(std::lround(v[9] * scale));
            // The font's y grows downwards.
            const int top = y + kGlyphHeight * scale / 2 - y0;
            // Fill wants the lower left corner, so the quad's height is taken off its top. At
            // scale 2 and y = 100, a capital reaches from 93 up to 107.
            Fill(left + std::min(x0, x1), top - std::abs(y1 - y0), std::abs(x1 - x0), std::abs(y1 - y0), rgb);
        }
    }

    bool Write(const std::string& path, std::string& error) const {
        return PngFile::Write(path, m_Size, m_Pixels, error);
    }

private:
    Vec2Int m_Size;
    std::vector<std::uint8_t> m_Pixels;
};

// A limit belongs to the band above it: 3.5 is already yellow and 6.5 already red.
Rgb Band(double difficulty) {
    if (difficulty < 3.5) return {96, 200, 120};
    if (difficulty < 6.5) return {240, 200, 80};
    return {230, 90, 80};
}

// Half a gap stands on each side of a bar: index 0 starts at 56 + 2 = 58 and index 1 at 76.
int BarLeft(int index) {
    return kLeft + kGap / 2 + index * (kBar + kGap);
}

// For example 6.5 gives 208 pixels. It does not limit its argument, so Write clamps a grade first.
int Height(double difficulty) {
    return static_cast<int>(std::lround(difficulty * kPlotHeight / kMaxDifficulty));
}

} // namespace

bool DifficultyPlot::Write(const std::string& path, const std::vector<LevelGrade>& grades, std::string& error,
                           const std::vector<Chapter>& chapters) {
    const int count = static_cast<int>(grades.size());
    // The picture is at least 12 columns wide, 296 pixels, which keeps room for the title when
    // there are few levels. The grid still ends at the last bar, since plotRight uses the real
    // count.
    Canvas canvas(kLeft + std::max(count, 12) * (kBar + kGap) + kRight, kBottom + kPlotHeight + kTop);
    const int plotRight = kLeft + count * (kBar + kGap);
    canvas.Text("Difficulty by level", canvas.Width() / 2, canvas.Height() - kTop / 2, 3, kInk, true);
    // A faint line for each unit of difficulty, numbered every other unit.
    for (int unit = 0; unit <= static_cast<int>(kMaxDifficulty); ++unit) {
        const int y = kBottom + Height(unit);
        canvas.Fill(kLeft, y, plotRight - kLeft, 1, unit == 0 ? kAxis : kFaint);
        if (unit % 2 == 0) canvas.Text(std::to_string(unit), kLeft - 26, y, 2, kInk);
    }
    // One pixel taller than the plot, to reach the row of the line for 10.
    canvas.Fill(kLeft - 1, kBottom, 1, kPlotHeight + 1, kAxis);
    canvas.Text("difficulty", kLeft - 44, kBottom + kPlotHeight + 18, 2, kInk);
    for (int i = 0; i < count; ++i) {
        const LevelGrade& grade = grades[static_cast<std::size_t>(i)];
        const double d = std::clamp(grade.difficulty, 0.0, kMaxDifficulty);
        // The minimum of 2 pixels keeps a level of difficulty 0 visible above the axis. Height and
        // colour both use the clamped value.
        canvas.Fill(BarLeft(i), kBottom, kBar, std::max(2, Height(d)), Band(d));
        // The first level and every fifth are numbered under a tick.
        if (i == 0 || grade.level % 5 == 0) {
            canvas.Fill(BarLeft(i) + kBar / 2, kBottom - 6, 1, 6, kAxis);
            canvas.Text(std::to_string(grade.level), BarLeft(i) + kBar / 2, kBottom - 16, 2, kInk, true);
        }
        // Matched by level number, not by position, so a chapter whose first level is not among
        // the grades leaves no mark.
        for (const Chapter& chapter : chapters) {
            if (chapter.firstLevel != grade.level) continue;
            // Sits in the gap before the bar: at index 1 it covers pixels 73 and 74, clear of the
            // bars on both sides. It rises 8 pixels above the plot, beside the chapter's name.
            canvas.Fill(BarLeft(i) - kGap / 2 - 1, kBottom, 2, kPlotHeight + 8, kChapter);
            canvas.Text(chapter.name, BarLeft(i) + 2, kBottom + kPlotHeight + 4, 2, kChapter);
        }
    }
    // Centred under the columns that were drawn, which is left of the picture's middle when there
    // are few levels.
    canvas.Text("level", kLeft + (plotRight - kLeft) / 2, kBottom - 42, 2, kInk, true);
    return canvas.Write(path, error);
}

} // namespace brimful
