/*
 * Converts the par table between JSON text and a map, and answers par lookups from it. Read
 * returns either a complete table or an empty one. ForGame picks the installed table if there is
 * one, else the shipped one, and a lookup by level number first becomes a lookup by file name.
 */
#include "levels/ParTable.h"

#include <cstdio>

#include "platform/json/StrictJson.h"

namespace brimful {

extern const std::string_view kParTableText;

ParTable ParTable::Read(std::string_view text, const std::string& file, ContentReport& report) {
    ParTable table;
    // Faults are gathered apart from the caller's report, so faults already in that report from
    // other content do not empty this table.
    ContentReport faults;
    const auto json = StrictJson::Parse(text, file, faults);
    if (json && !json->is_object()) faults.Add(file, "", "expected an object");
    if (json && json->is_object()) {
        const auto version = json->find("version");
        if (version == json->end() || !version->is_number_integer() || version->get<long long>() < 1)
            faults.Add(file, "/version", "expected the format version, an integer from 1");
        else if (version->get<long long>() > kVersion)
            faults.Add(file, "/version",
                       "made in a newer format (" + std::to_string(version->get<long long>()) +
                           "); this build reads up to " + std::to_string(kVersion));
        const auto levels = json->find("levels");
        if (levels == json->end() || !levels->is_object()) {
            faults.Add(file, "/levels", "expected an object of level file names and their par");
        } else {
            for (const auto& [name, par] : levels->items()) {
                // Checked as long long before it is narrowed to int. 1 and 8 pass; 0, 9 and 2.5
                // are faults, and one such entry costs the whole table.
                if (!par.is_number_integer() || par.get<long long>() < 1 || par.get<long long>() > kMostPar) {
                    faults.Add(file, "/levels/" + name,
                               "expected the fewest lines, an integer from 1 to " + std::to_string(kMostPar));
                    continue;
                }
                table.m_Entries[name] = par.get<int>();
            }
        }
        for (const auto& [key, value] : json->items())
            if (key != "version" && key != "levels" && key != "note")
                faults.Add(file, "/" + key, "unknown key");
    }
    if (!faults.Ok()) {
        report.Merge(faults);
        return {};
    }
    return table;
}

const ParTable& ParTable::Shipped() {
    // Parsed on the first call and kept, so later calls return the same table without reading the
    // text again.
    static const ParTable shipped = [] {
        ContentReport ignored; // the content check (GameRuntime::Open) names the faults of a damaged table
        return Read(kParTableText, "par.json", ignored);
    }();
    return shipped;
}

namespace {
// Borrowed, not owned: an installed table must stay alive until another one, or null, is
// installed.
const ParTable* g_ForGame = nullptr;
} // namespace

const ParTable& ParTable::ForGame() {
    return g_ForGame ? *g_ForGame : Shipped();
}

void ParTable::UseForGame(const ParTable* table) {
    g_ForGame = table;
}

std::string ParTable::FileOf(int levelNumber) {
    char name[32];
    // Pads to at least two digits: 7 gives level-07.json and 100 gives level-100.json. The longest
    // int still fits in the buffer.
    std::snprintf(name, sizeof name, "level-%02d.json", levelNumber);
    return name;
}

int ParTable::ParOf(int levelNumber) const {
    return ParOf(FileOf(levelNumber));
}

int ParTable::ParOf(std::string_view levelFile) const {
    const auto found = m_Entries.find(levelFile);
    return found == m_Entries.end() ? 0 : found->second;
}

std::string ParTable::Text() const {
    // ordered_json keeps the order of insertion, so the entries follow the map's sorted order and
    // equal tables give equal text.
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    for (const auto& [name, par] : m_Entries) levels[name] = par;
    nlohmann::ordered_json json;
    json["version"] = kVersion;
    json["note"] = "Each level's par: the fewest lines it is known to be won with (brimful-sim par).";
    json["levels"] = levels;
    return json.dump(1) + "\n";
}

} // namespace brimful
