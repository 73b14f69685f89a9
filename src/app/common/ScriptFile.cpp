/*
 * Moves input scripts between files and memory, turning load faults into printed lines.
 */
#include "app/common/ScriptFile.h"

#include <fstream>

namespace brimful {

bool ScriptFile::Load(const std::string& file, InputScript& script, std::ostream& err) {
    ContentReport report;
    InputScript::Load(file, file, script, report);
    for (const auto& fault : report.Faults()) err << report.Format(fault) << "\n";
    return report.Ok();
}

bool ScriptFile::Save(const std::string& file, const InputScript& script) {
    // Opening with trunc empties an existing file before the new text is written.
    std::ofstream out(file, std::ios::trunc);
    out << script.ToJson().dump(1) << "\n";
    return static_cast<bool>(out);
}

} // namespace brimful
