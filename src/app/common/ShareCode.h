#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ContentReport.h"
#include "platform/input/InputScript.h"

namespace brimful {

// A win a player can share: the level, the identity of the level file it was won on and the
// player's script, as short URL-safe text ("bf-" and base64url). The script is kept on a fixed grid
// of thousandths (of a world unit, of a second), the precision script files keep: a code replays
// exactly the script file it was made from, and a finer script in memory as Quantised gives it.
// A coarser grid makes shorter codes but moves a recorded play's lines and changes its score. Every code is
// checked as outside input: a damaged, cut-short or newer code is refused with a fault, never read as
// something else.
class ShareCode {
public:
    static constexpr int kVersion = 1; // the newest format this build reads, and the one it writes
    static constexpr std::string_view kPrefix = "bf-";
    static constexpr int kPointsPerUnit = 1000;            // the grid of a point's coordinates
    static constexpr int kTicksPerSecond = 1000;           // the grid of a step's seconds
    static constexpr std::size_t kMaxCodeChars = 1u << 20; // beyond any script a player records

    enum class Fault {
        None,
        Empty,        // no text at all
        NotACode,     // it does not start with the prefix
        BadCharacter, // a character base64url has not
        CutShort,     // fewer bytes than the code says it holds
        Damaged,      // the checksum does not match, or the bytes do not read as a script
        NewerFormat,  // made by a newer build
        TooLarge,     // more text, steps or points than a code may hold
    };

    struct Decoded {
        Fault fault = Fault::None;
        std::string message; // why it was refused; empty when it was not
        int level = 0;
        std::uint32_t levelIdentity = 0;
        InputScript script; // its level is `level`, its note empty

        bool Ok() const { return fault == Fault::None; }
    };

    // The code of a script on a level. Points and seconds go to the nearest grid value, points held
    // within the bounds a script keeps; the note is not kept.
    static std::string Encode(int level, std::uint32_t levelIdentity, const InputScript& script);
    // Reads a code: prefix, alphabet, length, checksum, format version, then the script, which must
    // pass every check a script file passes.
    static Decoded Decode(std::string_view code);
    // The script as a code made from it plays: on the grid, without its note. Empty when the grid
    // carries it past a script's bounds (its total length), as a code of it is refused.
    static InputScript Quantised(const InputScript& script);

    // The identity of a level file: CRC-32 of its JSON written out canonically (sorted keys, no
    // spaces), so a file laid out anew keeps its identity and any change of value does not.
    // Nothing, with a fault in `report`, when the file cannot be read as JSON.
    static std::optional<std::uint32_t> LevelIdentity(const std::filesystem::path& levelFile,
                                                      ContentReport& report);
    // The level file of a level under a content root: levels/level-NN.json.
    static std::filesystem::path LevelFile(const std::filesystem::path& contentRoot, int level);

    // CRC-32 (the polynomial of zlib and PNG) of `bytes`.
    static std::uint32_t Crc32(std::string_view bytes);
    // Bytes written as a code's text: the prefix, then base64url without padding.
    static std::string TextOf(const std::string& bytes);
};

} // namespace brimful
