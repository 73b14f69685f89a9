/*
 * Reads and writes input scripts with a level number and a format version around them. Load reads
 * the JSON strictly and hands it to Parse, which checks those two keys and the steps, then passes
 * the rest to InputScript::Parse. Faults gather in one ContentReport, and its contents decide the
 * result. Text and Save go the other way.
 */
#include "app/common/ScriptFile.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <utility>

#include "platform/content/FileVersion.h"
#include "platform/json/StrictJson.h"

namespace brimful {

using nlohmann::json;

namespace {

// A level number from 1 to the largest int; 2^64 - 1 is not -1.
bool ReadLevel(const json& v, int& out) {
    // Each branch compares in the type the number is held in. A fraction, or a whole number
    // written as 3.0, is neither kind of integer and is refused.
    if (v.is_number_unsigned()
            ? v.get<std::uint64_t>() < 1 || v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
            : !v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > INT32_MAX)
        return false;
    out = static_cast<int>(v.get<std::int64_t>());
    return true;
}

// A step is one action: a stroke, a press, a wait or a cancel. A step with two would play only one
// of them, so it is refused rather than guessed at.
bool CheckSteps(const json& document, const std::string& file, ContentReport& report) {
    if (!document.contains("steps") || !document["steps"].is_array()) return true; // the reader says so
    static constexpr std::array<const char*, 4> kActions = {"stroke", "press", "wait", "cancel"};
    bool ok = true;
    const json& steps = document["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Entries of another type are passed over here but still reach InputScript::Parse.
        if (!steps[i].is_object()) continue;
        std::string held;
        int count = 0;
        for (const char* action : kActions)
            if (steps[i].contains(action)) {
                // A step with a stroke and a wait gives "stroke" and "wait", each name in quotes.
                held += (count++ > 0 ? " and \"" : "\"") + std::string(action) + "\"";
            }
        if (count > 1) {
            report.Add(file, "/steps/" + std::to_string(i),
                       "a step is one stroke, press, wait or cancel; this one holds " + held);
            ok = false;
        }
    }
    return ok;
}

} // namespace

// When the JSON can't be loaded, Parse is skipped and the output keeps what it held.
bool ScriptFile::Load(const std::string& file, LevelScript& out, std::ostream& err) {
    ContentReport report;
    if (const auto document = StrictJson::Load(file, file, report)) Parse(*document, file, out, report);
    for (const auto& fault : report.Faults()) err << report.Format(fault) << "\n";
    return report.Ok();
}

bool ScriptFile::Load(const std::string& file, InputScript& script, std::ostream& err) {
    LevelScript kept;
    const bool ok = Load(file, kept, err);
    // The caller's script is replaced even when the file is refused.
    script = std::move(kept.script);
    return ok;
}

bool ScriptFile::Parse(const json& document, const std::string& file, LevelScript& out,
                       ContentReport& report) {
    // The report may already hold faults from elsewhere, so only those added from here on count
    // against this document.
    const std::size_t before = report.Faults().size();
    out = {};
    json body = document;
    if (document.is_object()) {
        // An unsupported version ends the reading with an empty result; the later checks carry on
        // after a fault, so one pass can list several.
        if (!FileVersion::Check(document, ScriptFile::kVersion, "script", file, report)) return false;
        CheckSteps(document, file, report);
        if (document.contains("level") && !ReadLevel(document["level"], out.level))
            report.Add(file, "/level", "expected a level number >= 1");
        // Removed from the copy, so that InputScript::Parse is given only the script's own keys.
        body.erase("version");
        body.erase("level");
    }
    InputScript::Parse(body, file, out.script, report);
    return report.Faults().size() == before;
}

bool ScriptFile::Parse(const json& document, const std::string& file, InputScript& script,
                       ContentReport& report) {
    LevelScript kept;
    const bool ok = Parse(document, file, kept, report);
    script = std::move(kept.script);
    return ok;
}

std::string ScriptFile::Text(const LevelScript& kept) {
    json document = kept.script.ToJson();
    // An unknown level is left out, and reads back as 0.
    if (kept.level > 0) document["level"] = kept.level;
    document["version"] = kVersion;
    return document.dump(1) + "\n";
}

bool ScriptFile::Save(const std::string& file, const LevelScript& kept) {
    std::ofstream out(file, std::ios::trunc);
    out << Text(kept);
    // Closed before the test, so that a failure to write the last buffered text shows in the
    // result. Opening has already emptied an existing file by then.
    out.close();
    return static_cast<bool>(out);
}

} // namespace brimful
