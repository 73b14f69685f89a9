#pragma once

#include <string>

namespace brimful {

// A file a command writes. It is checked before the command's work starts, so a long search never
// ends on a path it cannot write, and written whole: a temporary file beside it, synced, then renamed
// into place, so a reader (or a command killed part-way) sees the old file or the new one, never a
// part of one, and a pipe or device in its place is never opened.
class OutputFile {
public:
    enum class Existing { Refuse, Replace };

    // Why `path` cannot be written; empty when it can. Refused: no name, a folder or anything but a
    // regular file in its place, a folder that is missing or may not be written, and a file already
    // there unless `existing` is Replace.
    static std::string Refusal(const std::string& path, Existing existing);
    // Creates the folder (and its parents) when absent and checks a file can be made in it; empty
    // when it can, else why not.
    static std::string PrepareFolder(const std::string& dir);
    // Writes `text` to `path`; false, with why in `error`, when it could not.
    static bool Write(const std::string& path, const std::string& text, std::string& error);
};

} // namespace brimful
