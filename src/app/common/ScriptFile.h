#pragma once

#include <ostream>
#include <string>

#include "platform/input/InputScript.h"

namespace brimful {

// Input scripts kept in files (solutions, recordings, the solver's finds): every entry point reads
// and writes them the same way.
class ScriptFile {
public:
    // Reads a script; prints each fault (file and JSON path) on `err`. False when it is refused.
    static bool Load(const std::string& file, InputScript& script, std::ostream& err);
    // Writes a script as the solutions are kept (indented JSON); false when the file can't be written.
    static bool Save(const std::string& file, const InputScript& script);
};

} // namespace brimful
