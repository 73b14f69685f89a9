#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"

namespace brimful {

// The campaign's chapters: consecutive runs of levels, each with a name, in play order. Chapters are
// numbered from 1, like levels; together they cover every level of the levels manager once (checked
// when the game scene loads), so every level number from 1 to the last has exactly one chapter.
class Chapters : public Component {
    BRIMFUL_COMPONENT(Chapters)
public:
    struct Chapter {
        std::string m_Name;
        int m_FirstLevel = 1;
        int m_LastLevel = 1;
    };

    Chapters();
    ~Chapters() override;
    // Content writes the table as [{"name": "FIRST LINES", "firstLevel": 1, "lastLevel": 12}, ...].
    void Describe(FieldVisitor& v) override;

    // Replaces the table, for scenes built in code; the content loader's checks are not run.
    void SetChapters(std::vector<Chapter> chapters) { m_Chapters = std::move(chapters); }

    int Count() const { return static_cast<int>(m_Chapters.size()); }
    // The last level of the last chapter: the number of levels the chapters cover.
    int LevelCount() const { return m_Chapters.empty() ? 0 : m_Chapters.back().m_LastLevel; }
    // The chapter (from 1) that holds the level of this number; 0 for a number outside every chapter.
    int ChapterOf(int levelNumber) const;
    // Chapter numbers must lie from 1 to Count().
    int FirstLevel(int chapter) const { return At(chapter).m_FirstLevel; }
    int LastLevel(int chapter) const { return At(chapter).m_LastLevel; }
    std::string_view Name(int chapter) const { return At(chapter).m_Name; }

private:
    const Chapter& At(int chapter) const;
    // Reads the configured table into m_Chapters, stating each fault at its place in the table.
    void ReadTable(FieldVisitor& v);

    std::unique_ptr<nlohmann::json> m_Table;
    std::vector<Chapter> m_Chapters;
};

} // namespace brimful
