/*
 * Lays out equal tiles in a grid inside one RGBA buffer, sized once in the constructor, and stamps
 * each picture with a number from a small bitmap font. Positions are counted down from the sheet's
 * top while the buffer stores its bottom row first, so each write turns row y into m_Size.y - 1 -
 * y. Slots that get no picture keep the sheet colour.
 */
#include "app/shots/ContactSheet.h"

#include <algorithm>
#include <string>

#include "platform/desktop/PngFile.h"

namespace brimful {

namespace {

constexpr std::uint8_t kSheet[4] = {12, 16, 36, 255};
constexpr std::uint8_t kBadge[4] = {12, 16, 36, 230};
constexpr std::uint8_t kDigit[4] = {255, 209, 102, 255};
constexpr int kDigitScale = 4;

// Digits 0-9 on a 3 x 5 grid, one row of three bits per line, top line first.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

} // namespace

ContactSheet::ContactSheet(Vec2Int tile, int columns, int count, int margin)
    : m_Tile(tile), m_Columns(std::max(1, columns)), m_Margin(margin) {
    // Rounds up: 25 pictures in 7 columns give (25 + 6) / 7 = 4 rows. A count of 0 still gets one
    // row.
    const int rows = (std::max(count, 1) + m_Columns - 1) / m_Columns;
    m_Size = {m_Columns * tile.x + (m_Columns + 1) * margin, rows * tile.y + (rows + 1) * margin};
    m_Pixels.resize(static_cast<std::size_t>(m_Size.x) * static_cast<std::size_t>(m_Size.y) * 4);
    Fill(0, 0, m_Size.x, m_Size.y, kSheet);
}

// With 180 x 320 tiles, 7 columns and a margin of 12, index 8 is column 1, row 1, at {204, 344}.
Vec2Int ContactSheet::SlotCorner(int index) const {
    const int column = index % m_Columns, row = index / m_Columns;
    return {m_Margin + column * (m_Tile.x + m_Margin), m_Margin + row * (m_Tile.y + m_Margin)};
}

void ContactSheet::Fill(int x, int y, int width, int height, const std::uint8_t (&rgba)[4]) {
    const float a = rgba[3] / 255.0f;
    for (int ty = std::max(0, y); ty < std::min(m_Size.y, y + height); ++ty) {
        std::uint8_t* row = &m_Pixels[static_cast<std::size_t>(m_Size.y - 1 - ty) * m_Size.x * 4];
        for (int tx = std::max(0, x); tx < std::min(m_Size.x, x + width); ++tx)
            for (int c = 0; c < 3; ++c) {
                std::uint8_t& p = row[tx * 4 + c];
                // Blends by the fill's alpha: the badge over a white pixel takes red from 255 to
                // 35.
                p = static_cast<std::uint8_t>(p + (rgba[c] - p) * a);
            }
        // Keeps the sheet opaque even under a translucent fill.
        for (int tx = std::max(0, x); tx < std::min(m_Size.x, x + width); ++tx) row[tx * 4 + 3] = 255;
    }
}

void ContactSheet::Place(int index, const std::vector<std::uint8_t>& rgba, int number) {
    const Vec2Int corner = SlotCorner(index);
    // A picture that is too short leaves its slot without picture or number, and the caller is not
    // told.
    if (rgba.size() < static_cast<std::size_t>(m_Tile.x) * m_Tile.y * 4) return;
    for (int y = 0; y < m_Tile.y; ++y) {
        // The picture's rows run from the bottom up; its top row lands on the slot's top.
        const std::uint8_t* from = &rgba[static_cast<std::size_t>(m_Tile.y - 1 - y) * m_Tile.x * 4];
        const int sheetRow = m_Size.y - 1 - (corner.y + y);
        std::copy(from, from + m_Tile.x * 4,
                  &m_Pixels[(static_cast<std::size_t>(sheetRow) * m_Size.x + corner.x) * 4]);
    }
    DrawNumber(corner.x, corner.y, number);
}

void ContactSheet::DrawNumber(int x, int y, int number) {
    const std::string text = std::to_string(number);
    const int digitWidth = 3 * kDigitScale, gap = kDigitScale, pad = 2 * kDigitScale;
    // The last digit has no gap after it: "12" gives 2 * 16 - 4 + 16 = 44 pixels.
    const int width = static_cast<int>(text.size()) * (digitWidth + gap) - gap + 2 * pad;
    const int height = 5 * kDigitScale + 2 * pad;
    Fill(x, y, width, height, kBadge);
    int pen = x + pad;
    for (const char ch : text) {
        // The number must not be negative, as a minus sign has no entry in the table.
        const auto& glyph = kDigits[ch - '0'];
        // 4 >> bit tests the columns from left to right, so a row of 5 fills the left and right
        // cells.
        for (int line = 0; line < 5; ++line)
            for (int bit = 0; bit < 3; ++bit)
                if (glyph[line] & (4 >> bit))
                    Fill(pen + bit * kDigitScale, y + pad + line * kDigitScale, kDigitScale, kDigitScale,
                         kDigit);
        pen += digitWidth + gap;
    }
}

bool ContactSheet::Write(const std::string& path, std::string& error) const {
    return PngFile::Write(path, m_Size, m_Pixels, error);
}

} // namespace brimful
