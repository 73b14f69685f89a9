#pragma once

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"
#include "platform/input/InputScript.h"

namespace brimful {

// A script as the game keeps it: the play, and the level it was made for.
struct LevelScript {
    int level = 0; // 0: the file does not say
    InputScript script;
};

// Input scripts kept in files (solutions, recordings, the solver's finds): every entry point reads
// and writes them the same way. Besides the script's own keys a file holds the level it plays and
// the version of the format; one without a version is of the first, as every script was before it.
class ScriptFile {
public:
    static constexpr int kVersion = 1; // the newest version this build reads and the one it writes

    // Reads a script file strictly (no duplicate keys, NUL bytes, huge or special files); prints each
    // fault (file and JSON path) on `err`. False when it is refused.
    static bool Load(const std::string& file, LevelScript& out, std::ostream& err);
    // The same, for a caller that plays the script: the level the file names is checked, not kept.
    static bool Load(const std::string& file, InputScript& script, std::ostream& err);
    // Reads a script document: its version, then each step holding exactly one action, then the
    // level and the script itself. Faults go to `report` under `file`.
    static bool Parse(const nlohmann::json& document, const std::string& file, LevelScript& out,
                      ContentReport& report);
    static bool Parse(const nlohmann::json& document, const std::string& file, InputScript& script,
                      ContentReport& report);
    // The file's text as the solutions are kept (indented JSON with the level and the version).
    static std::string Text(const LevelScript& kept);
    // Writes Text; false when the file can't be written.
    static bool Save(const std::string& file, const LevelScript& kept);
};

} // namespace brimful
