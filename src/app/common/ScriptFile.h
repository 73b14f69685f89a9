#pragma once

#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"
#include "platform/input/InputScript.h"

namespace brimful {

// Input scripts kept in files (solutions, recordings, the solver's finds): every entry point reads
// and writes them the same way. A file says which version of the format it holds; one without the
// field is of the first version, as every script was before the field.
class ScriptFile {
public:
    static constexpr int kVersion = 1; // the newest version this build reads and the one it writes

    // Reads a script; prints each fault (file and JSON path) on `err`. False when it is refused.
    static bool Load(const std::string& file, InputScript& script, std::ostream& err);
    // Reads a script document: its version, then each step holding exactly one action, then the
    // script itself. Faults go to `report` under `file`.
    static bool Parse(const nlohmann::json& document, const std::string& file, InputScript& script,
                      ContentReport& report);
    // The file's text as the solutions are kept (indented JSON with the version).
    static std::string Text(const InputScript& script);
    // Writes Text; false when the file can't be written.
    static bool Save(const std::string& file, const InputScript& script);
};

} // namespace brimful
