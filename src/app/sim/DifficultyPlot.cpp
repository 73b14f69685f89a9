/*
 * Draws a bar chart of level difficulty, one bar for each grade in the order given, and writes it
 * as a PNG. Rectangles are filled into one pixel buffer from back to front: background, unit
 * lines, then bars with their ticks, so later ones cover earlier ones. The picture widens with the
 * number of grades.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "app/sim/Grader.h"
#include "platform/desktop/PngFile.h"

namespace brimful {

namespace {

constexpr int kBar = 14, kGap = 4, kMargin = 20, kHeight = 320;
constexpr double kMaxDifficulty = 10;

class Canvas {
public:
    Canvas(int width, int height)
        : m_Size{width, height}, m_Pixels(static_cast<std::size_t>(width * height) * 4) {
        Fill(0, 0, width, height, {24, 26, 33});
    }
    // x, y from the bottom left.
    void Fill(int x, int y, int w, int h, const std::array<std::uint8_t, 3>& rgb) {
        // Cutting the rectangle to the canvas keeps a part that sticks out from being written
        // outside the buffer.
        for (int row = std::max(0, y); row < std::min(m_Size.y, y + h); ++row)
            for (int col = std::max(0, x); col < std::min(m_Size.x, x + w); ++col) {
                std::uint8_t* p = &m_Pixels[static_cast<std::size_t>(row * m_Size.x + col) * 4];
                p[0] = rgb[0];
                p[1] = rgb[1];
                p[2] = rgb[2];
                p[3] = 255;
            }
    }
    bool Write(const std::string& path, std::string& error) const {
        return PngFile::Write(path, m_Size, m_Pixels, error);
    }

private:
    Vec2Int m_Size;
    std::vector<std::uint8_t> m_Pixels;
};

// The limits belong to the band above: 3.5 is already yellow and 6.5 already red.
std::array<std::uint8_t, 3> Band(double difficulty) {
    if (difficulty < 3.5) return {96, 200, 120};
    if (difficulty < 6.5) return {240, 200, 80};
    return {230, 90, 80};
}

} // namespace

bool DifficultyPlot::Write(const std::string& path, const std::vector<LevelGrade>& grades,
                           std::string& error) {
    const int count = static_cast<int>(grades.size());
    const int width = 2 * kMargin + count * (kBar + kGap);
    const int height = kHeight + 2 * kMargin;
    Canvas canvas(width, height);
    // A faint line for each unit of difficulty, a brighter one every five.
    for (int unit = 0; unit <= static_cast<int>(kMaxDifficulty); ++unit) {
        // Unit 5 lands at 20 + 5 * 320 / 10 = 180, on the same scale as the bars.
        const int y = kMargin + static_cast<int>(unit * kHeight / kMaxDifficulty);
        const std::uint8_t shade = unit % 5 == 0 ? 110 : 55;
        canvas.Fill(kMargin, y, width - 2 * kMargin, 1, {shade, shade, shade});
    }
    for (int i = 0; i < count; ++i) {
        const double d = std::clamp(grades[static_cast<std::size_t>(i)].difficulty, 0.0, kMaxDifficulty);
        // Half a gap lies on either side of a bar, so the first starts at 22 and the second at 40.
        const int x = kMargin + kGap / 2 + i * (kBar + kGap);
        // A difficulty of 6 gives 192 pixels. The floor of two keeps a level graded 0 visible.
        const int h = std::max(2, static_cast<int>(std::lround(d * kHeight / kMaxDifficulty)));
        canvas.Fill(x, kMargin, kBar, h, Band(d));
        // A tick under every fifth level.
        if ((grades[static_cast<std::size_t>(i)].level % 5) == 0)
            canvas.Fill(x, kMargin - 8, kBar, 4, {200, 200, 200});
    }
    return canvas.Write(path, error);
}

} // namespace brimful
