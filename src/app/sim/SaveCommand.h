#pragma once

#include <iosfwd>
#include <string>

namespace brimful {

// `brimful-sim save --show --save PATH`: prints the save's stored values and its state (damaged,
// in use, read-only) as one JSON object, without changing or moving the file.
class SaveCommand {
public:
    // 0 when the values were read, 2 when they could not be (no file, a folder, a damaged file).
    static int ShowSave(const std::string& path, std::ostream& out, std::ostream& err);
};

} // namespace brimful
