#pragma once

#include <cstddef>
#include <map>
#include <string_view>
#include <vector>

#include "platform/Vec.h"

namespace brimful {

// The lines of a known winning solution of each level, in the order they are drawn, which the
// hints show one at a time. The game ships them encoded (each byte of their text XOR a running
// key, cmake/BakeHelpData.cmake), so the packaged game holds no readable copy of the solutions.
class HintBook {
public:
    struct Line {
        Vec2 from, to;
    };

    // Reads encoded bytes; a level whose text does not read is left out (it has no hints).
    static HintBook Decode(const unsigned char* bytes, std::size_t size);
    // The encoding Decode reads, for the build's tests: text "7:x1 y1 x2 y2;x1 y1 x2 y2\n" a level.
    static std::vector<unsigned char> Encode(std::string_view text);
    // The book the game was built with.
    static const HintBook& Shipped();
    // The book the game plays with: the one the program installed for its content (a content
    // folder other than the build's), else the shipped one. Null takes the installed one away.
    static const HintBook& ForGame();
    static void UseForGame(const HintBook* book);
    void Set(int levelNumber, std::vector<Line> lines) { m_Levels[levelNumber] = std::move(lines); }

    // The lines of the level with this number; empty when the book has none for it.
    const std::vector<Line>& LinesOf(int levelNumber) const;
    std::size_t LevelCount() const { return m_Levels.size(); }

private:
    static void ReadText(std::string_view text, HintBook& book);
    std::map<int, std::vector<Line>> m_Levels;
};

} // namespace brimful
