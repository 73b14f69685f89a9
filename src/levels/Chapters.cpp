/*
 * Reads the configured JSON table into chapter ranges and answers lookups by level or chapter
 * number. Describe binds the raw table and, under a visitor that checks limits, has ReadTable
 * validate it and fill m_Chapters, which the lookups use. Reading builds a local list and moves it
 * in only at the end, so a table given up on partway leaves the earlier chapters in place.
 */
#include "levels/Chapters.h"

#include <nlohmann/json.hpp>

#include "platform/Contract.h"
#include "platform/content/JsonFieldBinder.h"

namespace brimful {

Chapters::Chapters() : m_Table(std::make_unique<nlohmann::json>()) {}

// Defined here because the unique_ptr needs the complete json type to delete its table, and the
// header sees only a forward declaration.
Chapters::~Chapters() = default;

void Chapters::Describe(FieldVisitor& v) {
    v.VisitJson("m_Chapters", *m_Table);
    if (v.ChecksLimits()) ReadTable(v);
}

void Chapters::ReadTable(FieldVisitor& v) {
    const nlohmann::json& table = *m_Table;
    if (!table.is_array() || table.empty()) {
        v.Require("m_Chapters", false,
                  "a list of chapters [{\"name\": text, \"firstLevel\": integer, \"lastLevel\": integer}]");
        return;
    }
    std::vector<Chapter> read;
    // The firstLevel the next entry must have: after a chapter of levels 1 to 12 it is 13.
    int nextFirst = 1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // Each fault is stated at its own place in the table: m_Chapters/2/firstLevel.
        const std::string at = "m_Chapters/" + std::to_string(i);
        const nlohmann::json& entry = table[i];
        if (!entry.is_object()) {
            v.Require(at, false,
                      "a chapter {\"name\": text, \"firstLevel\": integer, \"lastLevel\": integer}");
            return;
        }
        Chapter chapter;
        for (const auto& [key, value] : entry.items())
            v.Require(at + "/" + key, key == "name" || key == "firstLevel" || key == "lastLevel",
                      "only \"name\", \"firstLevel\" and \"lastLevel\" in a chapter");
        const auto name = entry.find("name");
        const bool named = name != entry.end() && name->is_string() && !name->get<std::string>().empty();
        v.Require(at + "/name", named, "the chapter's name, a text that is not empty");
        // A bad name is stated but does not end the reading, since the level ranges can still be
        // checked without it.
        if (named) chapter.m_Name = name->get<std::string>();
        const auto first = entry.find("firstLevel");
        const auto last = entry.find("lastLevel");
        const bool firstRead = first != entry.end() && JsonFieldBinder::ReadInt(*first, chapter.m_FirstLevel);
        const bool lastRead = last != entry.end() && JsonFieldBinder::ReadInt(*last, chapter.m_LastLevel);
        // Chapters follow each other without a gap or an overlap, from level 1.
        const bool follows = firstRead && chapter.m_FirstLevel == nextFirst;
        v.Require(at + "/firstLevel", follows,
                  "the integer " + std::to_string(nextFirst) +
                      (i == 0 ? ": the first chapter opens at level 1"
                              : ", the level after the previous chapter's last"));
        const bool ends = lastRead && chapter.m_LastLevel >= chapter.m_FirstLevel;
        v.Require(at + "/lastLevel", ends, "an integer not below the chapter's firstLevel");
        // Without a valid range there is no telling where the next chapter must open, so the later
        // entries are left unread.
        if (!follows || !ends) return;
        nextFirst = chapter.m_LastLevel + 1;
        read.push_back(std::move(chapter));
    }
    m_Chapters = std::move(read);
}

// Both ends of a range belong to it: with chapters of levels 1 to 12 and 13 to 20, level 13 gives
// 2, while levels 0 and 21 give 0.
int Chapters::ChapterOf(int levelNumber) const {
    for (std::size_t i = 0; i < m_Chapters.size(); ++i)
        if (levelNumber >= m_Chapters[i].m_FirstLevel && levelNumber <= m_Chapters[i].m_LastLevel)
            return static_cast<int>(i) + 1;
    return 0;
}

const Chapters::Chapter& Chapters::At(int chapter) const {
    BRIMFUL_EXPECT(chapter >= 1 && chapter <= Count(), "a chapter number from 1 to the number of chapters");
    return m_Chapters[static_cast<std::size_t>(chapter - 1)];
}

} // namespace brimful
