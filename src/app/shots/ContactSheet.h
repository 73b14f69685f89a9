#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vec.h"

namespace brimful {

// Pictures of one size tiled in rows on a dark sheet, each with its number in a badge at its
// top-left corner, written as one PNG.
class ContactSheet {
public:
    ContactSheet(Vec2Int tile, int columns, int count, int margin);

    Vec2Int Size() const { return m_Size; }
    // Puts a picture (RGBA, rows from the bottom up, of the tile size) in the slot `index`, counted
    // from the top-left along rows.
    void Place(int index, const std::vector<std::uint8_t>& rgba, int number);
    bool Write(const std::string& path, std::string& error) const;

private:
    // Top-left of the slot, from the sheet's top-left.
    Vec2Int SlotCorner(int index) const;
    void Fill(int x, int y, int width, int height, const std::uint8_t (&rgba)[4]);
    void DrawNumber(int x, int y, int number);

    Vec2Int m_Tile;
    int m_Columns;
    int m_Margin;
    Vec2Int m_Size;
    std::vector<std::uint8_t> m_Pixels; // rows from the bottom up, as the PNG writer takes them
};

} // namespace brimful
