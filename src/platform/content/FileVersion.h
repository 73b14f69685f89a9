#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"

namespace brimful {

// The version of the format a JSON file is written in, said by the "version" number at its root. A
// file without one is of the first version, as every file was before the field; a file of a newer
// version than this build reads is refused, since what it holds may mean something else.
class FileVersion {
public:
    // False, with a fault at "/version" of `file`, when the version is no number from 1 or is newer
    // than `newest`. `kind` names the file in the message ("script", "content file").
    static bool Check(const nlohmann::json& document, int newest, const std::string& kind,
                      const std::string& file, ContentReport& report);
};

} // namespace brimful
