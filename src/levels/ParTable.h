#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/ContentReport.h"

namespace brimful {

// Each level's par: the fewest lines it is known to be won with. Kept by level file name
// ({"version": 1, "levels": {"level-07.json": 2}}), so a level added later only adds an entry; a
// level without one has no par.
class ParTable {
public:
    static constexpr int kVersion = 1;
    static constexpr int kMostPar = 8; // as many lines as a search places

    // Reads the table's text; every fault is added to `report` (named `file`) and leaves the table
    // empty, so a damaged table means no par anywhere rather than a wrong one.
    static ParTable Read(std::string_view text, const std::string& file, ContentReport& report);
    // The table the game was built with (content/par.json).
    static const ParTable& Shipped();
    // The table the game plays with: the one the program installed for its content (a content
    // folder other than the build's), else the shipped one. Null takes the installed one away.
    static const ParTable& ForGame();
    static void UseForGame(const ParTable* table);

    // The level file a level number plays: level-07.json.
    static std::string FileOf(int levelNumber);
    // The par of the level with this number, 0 when it has none.
    int ParOf(int levelNumber) const;
    int ParOf(std::string_view levelFile) const;
    const std::map<std::string, int, std::less<>>& Entries() const { return m_Entries; }
    void Set(const std::string& levelFile, int par) { m_Entries[levelFile] = par; }
    // The table as its file holds it, entries sorted by file name.
    std::string Text() const;

private:
    std::map<std::string, int, std::less<>> m_Entries;
};

} // namespace brimful
