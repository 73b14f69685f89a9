/*
 * Decides whether a JSON document may be read, from its root "version" alone; a refusal leaves one
 * fault in the report.
 */
#include "platform/content/FileVersion.h"

#include <cstdint>

namespace brimful {

using nlohmann::json;

bool FileVersion::Check(const json& document, int newest, const std::string& kind, const std::string& file,
                        ContentReport& report) {
    if (!document.is_object() || !document.contains("version")) return true; // the first version
    const json& v = document["version"];
    // Read as unsigned, so 2^64 - 1 is a far newer version rather than -1.
    std::uint64_t version = 0;
    if (v.is_number_unsigned())
        version = v.get<std::uint64_t>();
    else if (v.is_number_integer() && v.get<std::int64_t>() > 0)
        version = static_cast<std::uint64_t>(v.get<std::int64_t>());
    // Still 0 for a string, a fraction, 0 itself or a negative number, so this one test refuses
    // them all.
    if (version < 1) {
        report.Add(file, "/version", "expected a format version number >= 1");
        return false;
    }
    // The comparison is unsigned, so `newest` must not be negative: cast, -1 would let every
    // version pass.
    if (version > static_cast<std::uint64_t>(newest)) {
        report.Add(file, "/version",
                   "the " + kind + " is of format version " + std::to_string(version) +
                       ", written by a newer build; this one reads up to version " + std::to_string(newest));
        return false;
    }
    return true;
}

} // namespace brimful
