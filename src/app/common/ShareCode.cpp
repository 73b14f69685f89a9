/*
 * Packs a script and the level it plays into a short text code, and reads such a code back. Encode
 * rounds times and points to a grid, writes them as compact bytes, frames these with a version, a
 * length and a checksum, and spells the result in 64 characters behind a prefix. Decode undoes
 * this in reverse, stopping at the first fault, and rebuilds the steps as JSON for
 * ScriptFile::Parse. WriteBody and ReadBody must agree on the order of every field and on the
 * running position that points are measured from.
 */
#include "app/common/ShareCode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "app/common/ScriptFile.h"
#include "platform/json/StrictJson.h"

namespace brimful {

namespace {

using Step = InputScript::Step;

// A character's place is its six-bit value, from A for 0 to _ for 63, so changing the order would
// change what existing codes mean.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kChecksumBytes = 4;
// Taken from the script's own limits, so a clamped value never lies beyond them. A move can span
// twice this and zigzag doubles it again, so four times this value has to fit the 32 bits
// ByteReader accepts.
constexpr std::int64_t kMaxGridCoordinate =
    static_cast<std::int64_t>(InputScript::kMaxCoordinate) * ShareCode::kPointsPerUnit;
constexpr std::int64_t kMaxTicks =
    static_cast<std::int64_t>(InputScript::kMaxStepSeconds) * ShareCode::kTicksPerSecond;

// The kind a step's head gives, in the low two bits; a stroke's further points are above them.
int KindCode(Step::Kind kind) {
    // These numbers are part of the format, and ReadBody compares against them directly.
    switch (kind) {
    case Step::Kind::Stroke:
        return 0;
    case Step::Kind::Press:
        return 1;
    case Step::Kind::Wait:
        return 2;
    case Step::Kind::Cancel:
        return 3;
    }
    return 2;
}

// Rounds to the nearest grid step, halves away from zero, before clamping: at 100 steps per unit,
// 1.234 becomes 123.
std::int64_t ToGrid(float value, int perUnit, std::int64_t low, std::int64_t high) {
    return std::clamp<std::int64_t>(std::llround(static_cast<double>(value) * perUnit), low, high);
}

// Bytes written as the code holds them: unsigned LEB128 varints, zigzag for signed values,
// little-endian words.
class ByteWriter {
public:
    void Byte(std::uint8_t b) { m_Bytes.push_back(static_cast<char>(b)); }
    // Seven bits go into each byte, lowest first, with the high bit set while more follow: 300
    // becomes 0xac 0x02.
    void Unsigned(std::uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<std::uint8_t>(v));
    }
    // Folds the sign into the lowest bit, so 0, -1, 1, -2 become 0, 1, 2, 3. Small moves in either
    // direction stay short: -64 to 63 take one byte.
    void Signed(std::int64_t v) {
        Unsigned((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void Word(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    const std::string& Bytes() const { return m_Bytes; }

private:
    std::string m_Bytes;
};

// Reads what ByteWriter wrote; every read fails (and stays failed) past the end or on a varint
// too long for 32 bits, so a crafted code cannot make a huge value.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_Bytes(bytes) {}

    bool Failed() const { return m_Failed; }
    bool AtEnd() const { return m_At == m_Bytes.size(); }
    std::size_t Left() const { return m_Bytes.size() - m_At; }

    // A failed read gives 0, which lets callers read several values and test Failed once
    // afterwards.
    std::uint8_t Byte() {
        if (m_Failed || m_At >= m_Bytes.size()) {
            m_Failed = true;
            return 0;
        }
        return static_cast<std::uint8_t>(m_Bytes[m_At++]);
    }
    std::uint32_t Unsigned() {
        std::uint64_t v = 0;
        // Five bytes carry 35 bits, so the sum can still exceed 32 and is tested below. A failed
        // Byte has its high bit clear, which ends the loop with the failure already noted.
        for (int shift = 0; shift < 35; shift += 7) {
            const std::uint8_t b = Byte();
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) {
                if (v > UINT32_MAX) break;
                return static_cast<std::uint32_t>(v);
            }
        }
        m_Failed = true;
        return 0;
    }
    // Undoes the zigzag: 3 halves to 1, and its low bit flips that to -2.
    std::int64_t Signed() {
        const std::uint32_t z = Unsigned();
        return static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1);
    }
    std::uint32_t Word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return v;
    }

private:
    std::string_view m_Bytes;
    std::size_t m_At = 0;
    bool m_Failed = false;
};

std::string Base64Url(const std::string& bytes) {
    std::string text;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : bytes) {
        bits = (bits << 8) | static_cast<std::uint8_t>(c);
        held += 8;
        while (held >= 6) {
            held -= 6;
            text.push_back(kAlphabet[(bits >> held) & 63]);
        }
    }
    // Two or four bits may be left over; they are filled with zeros on the right, and no padding
    // character follows. The single byte 0xff becomes _w.
    if (held > 0) text.push_back(kAlphabet[(bits << (6 - held)) & 63]);
    return text;
}

// Starts from a fresh result, so a level or steps already read from a refused code never reach the
// caller.
ShareCode::Decoded Refused(ShareCode::Fault fault, std::string message) {
    ShareCode::Decoded decoded;
    decoded.fault = fault;
    decoded.message = std::move(message);
    return decoded;
}

// The body of a version 1 code: level, level identity, then the steps, each a head (kind, and a
// stroke's points beyond two), its seconds, then its points as moves from the point before.
void WriteBody(ByteWriter& out, int level, std::uint32_t identity, const InputScript& script) {
    // A level below zero is written as 0, which Decode refuses.
    out.Unsigned(static_cast<std::uint64_t>(std::max(level, 0)));
    out.Word(identity);
    out.Unsigned(script.steps.size());
    // The position carries over from one step to the next, so a stroke's first point is a move
    // from the last point written before it.
    std::int64_t x = 0, y = 0;
    for (const Step& step : script.steps) {
        const std::size_t extra =
            step.kind == Step::Kind::Stroke && step.points.size() > 2 ? step.points.size() - 2 : 0;
        // A stroke of five points has three extra and the head 12; a press is always 1, a wait 2
        // and a cancel 3.
        out.Unsigned(static_cast<std::uint64_t>(KindCode(step.kind)) + 4 * extra);
        if (step.kind == Step::Kind::Cancel) continue;
        out.Unsigned(
            static_cast<std::uint64_t>(ToGrid(step.seconds, ShareCode::kTicksPerSecond, 0, kMaxTicks)));
        // The head can't express fewer than two points for a stroke, so two are written even when
        // it has fewer.
        const std::size_t count = step.kind == Step::Kind::Stroke
                                      ? std::max<std::size_t>(2, step.points.size())
                                  : step.kind == Step::Kind::Press ? 1
                                                                   : 0;
        for (std::size_t k = 0; k < count; ++k) {
            // A missing point repeats the last one, or is the origin when the step has none.
            const Vec2 p =
                k < step.points.size() ? step.points[k] : (step.points.empty() ? Vec2{} : step.points.back());
            const std::int64_t px =
                ToGrid(p.x, ShareCode::kPointsPerUnit, -kMaxGridCoordinate, kMaxGridCoordinate);
            const std::int64_t py =
                ToGrid(p.y, ShareCode::kPointsPerUnit, -kMaxGridCoordinate, kMaxGridCoordinate);
            // Moves are taken between rounded positions, so rounding errors do not add up along a
            // stroke.
            out.Signed(px - x);
            out.Signed(py - y);
            x = px;
            y = py;
        }
    }
}

// Reads a version 1 body into script JSON, so the script then meets every check a script file
// meets. Sizes are checked against their caps and against the bytes left before anything is kept.
std::optional<ShareCode::Decoded> ReadBody(ByteReader& in, nlohmann::json& document,
                                           ShareCode::Decoded& decoded) {
    // Capped before the conversion, because the varint can hold more than an int.
    decoded.level = static_cast<int>(std::min<std::uint32_t>(in.Unsigned(), INT32_MAX));
    decoded.levelIdentity = in.Word();
    const std::uint32_t steps = in.Unsigned();
    if (steps > InputScript::kMaxSteps)
        return Refused(ShareCode::Fault::TooLarge,
                       "the code holds " + std::to_string(steps) + " steps, more than the " +
                           std::to_string(InputScript::kMaxSteps) + " a script may have");
    // Even the shortest step, a cancel, takes one byte, so more steps than bytes left can't be
    // genuine.
    if (in.Failed() || steps > in.Left())
        return Refused(ShareCode::Fault::Damaged, "the code is damaged: its steps are cut short");
    auto& list = document["steps"] = nlohmann::json::array();
    std::int64_t x = 0, y = 0;
    auto point = [&]() {
        // The two reads are separate statements because x has to be taken from the bytes before y.
        x += in.Signed();
        y += in.Signed();
        return nlohmann::json::array({static_cast<double>(x) / ShareCode::kPointsPerUnit,
                                      static_cast<double>(y) / ShareCode::kPointsPerUnit});
    };
    for (std::uint32_t i = 0; i < steps && !in.Failed(); ++i) {
        const std::uint32_t head = in.Unsigned();
        const int kind = static_cast<int>(head & 3);
        const std::uint32_t extra = head >> 2;
        if (kind != 0 && extra != 0)
            return Refused(ShareCode::Fault::Damaged, "the code is damaged: a step's head is wrong");
        // The head's upper 30 bits leave room to add 2 without wrapping.
        if (extra + 2 > InputScript::kMaxStrokePoints)
            return Refused(ShareCode::Fault::TooLarge,
                           "the code holds a stroke of " + std::to_string(std::uint64_t{extra} + 2) +
                               " points, more than the " + std::to_string(InputScript::kMaxStrokePoints) +
                               " a stroke may have");
        nlohmann::json step;
        if (kind == 3) {
            step["cancel"] = true;
            list.push_back(std::move(step));
            continue;
        }
        const double seconds = static_cast<double>(in.Unsigned()) / ShareCode::kTicksPerSecond;
        if (kind == 2) {
            step["wait"] = seconds;
        } else if (kind == 1) {
            step["press"] = point();
            step["seconds"] = seconds;
        } else {
            // Each point needs at least two bytes, one for each coordinate, so the claimed count
            // is tested before the list grows.
            if ((std::size_t{extra} + 2) * 2 > in.Left())
                return Refused(ShareCode::Fault::Damaged, "the code is damaged: a stroke is cut short");
            auto& points = step["stroke"] = nlohmann::json::array();
            for (std::uint32_t k = 0; k < extra + 2; ++k) points.push_back(point());
            step["seconds"] = seconds;
        }
        list.push_back(std::move(step));
    }
    // The loop stops after a failed read, but the step it happened in has already been added with
    // zeros in it; this refuses the whole code.
    if (in.Failed())
        return Refused(ShareCode::Fault::Damaged, "the code is damaged: its steps are cut short");
    if (!in.AtEnd())
        return Refused(ShareCode::Fault::Damaged, "the code is damaged: bytes follow its last step");
    return std::nullopt;
}

} // namespace

// The common CRC-32, worked bit by bit: the text 123456789 gives 0xcbf43926. The subtraction makes
// a mask of all ones when the low bit is set, so the polynomial is applied only then.
std::uint32_t ShareCode::Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The checksum covers the version and length as well as the body. A body of 100 bytes makes 106:
// one for the version, one for the length, and four for the checksum.
std::string ShareCode::Encode(int level, std::uint32_t levelIdentity, const InputScript& script) {
    ByteWriter body;
    WriteBody(body, level, levelIdentity, script);
    ByteWriter code;
    code.Byte(kVersion);
    code.Unsigned(body.Bytes().size());
    std::string bytes = code.Bytes() + body.Bytes();
    ByteWriter checksum;
    checksum.Word(Crc32(bytes));
    bytes += checksum.Bytes();
    return TextOf(bytes);
}

ShareCode::Decoded ShareCode::Decode(std::string_view code) {
    if (code.empty()) return Refused(Fault::Empty, "the code is empty");
    // Tested before any decoding, so the work and memory spent on a long text stay bounded.
    if (code.size() > kMaxCodeChars)
        return Refused(Fault::TooLarge,
                       "the code is longer than " + std::to_string(kMaxCodeChars) + " characters");
    if (code.substr(0, kPrefix.size()) != kPrefix)
        return Refused(Fault::NotACode,
                       "not a share code: a share code starts with \"" + std::string(kPrefix) + "\"");
    const std::string_view text = code.substr(kPrefix.size());
    std::string bytes;
    std::uint32_t bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t value = kAlphabet.find(text[i]);
        if (value == std::string_view::npos) {
            char shown[8];
            std::snprintf(shown, sizeof shown, "0x%02x", static_cast<unsigned char>(text[i]));
            // The place is counted from 1 and includes the prefix, to match the text as the player
            // sees it.
            return Refused(Fault::BadCharacter, "the code holds " + std::string(shown) + " at character " +
                                                    std::to_string(kPrefix.size() + i + 1) +
                                                    ", which no share code holds");
        }
        // The reverse of Base64Url: four characters give 24 bits, or three bytes.
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<char>((bits >> held) & 0xff));
        }
    }
    // The last character's spare bits are zero in every code written, so no other text reads as it.
    const bool endsWell = held < 6 && (bits & ((1u << held) - 1)) == 0;
    // Every code starts with its format version and the length of its body, and ends with a
    // checksum of all before it, in every version: so any build tells cut short, damaged and newer
    // apart.
    ByteReader header(bytes);
    const std::uint8_t version = header.Byte();
    const std::uint32_t length = header.Unsigned();
    // The length is a varint, so the header's size is known only from how much has been read.
    const std::size_t headerBytes = bytes.size() - header.Left();
    // Added in 64 bits, so a length close to the 32-bit limit can't wrap round and pass.
    if (header.Failed() || header.Left() < std::uint64_t{length} + kChecksumBytes)
        return Refused(Fault::CutShort, "the code is cut short: part of it is missing");
    if (header.Left() > std::uint64_t{length} + kChecksumBytes)
        return Refused(Fault::Damaged, "the code is damaged: it is longer than it says");
    // Reported only after the lengths agree, so that a shortened code is called cut short rather
    // than damaged.
    if (!endsWell)
        return Refused(Fault::Damaged, "the code is damaged: its last character is not one a code ends with");
    const std::string_view signedPart = std::string_view(bytes).substr(0, headerBytes + length);
    ByteReader checksum(std::string_view(bytes).substr(signedPart.size()));
    if (checksum.Word() != Crc32(signedPart))
        return Refused(Fault::Damaged, "the code is damaged: its checksum does not match");
    // Compared after the checksum, so a version byte changed by damage is not mistaken for a newer
    // format.
    if (version > kVersion)
        return Refused(Fault::NewerFormat, "the code was made by a newer version of the game (code format " +
                                               std::to_string(version) + "; this one reads up to " +
                                               std::to_string(kVersion) + ")");
    if (version < 1) return Refused(Fault::Damaged, "the code is damaged: it names no format version");
    // This reader ends where the body does, which lets ReadBody take any bytes left over as a
    // fault.
    ByteReader body(signedPart.substr(headerBytes));
    Decoded decoded;
    nlohmann::json document;
    if (auto refused = ReadBody(body, document, decoded)) return *refused;
    if (decoded.level < 1) return Refused(Fault::Damaged, "the code is damaged: it names no level");
    // This is the script file's format version, separate from the code's own.
    document["version"] = ScriptFile::kVersion;
    ContentReport report;
    if (!ScriptFile::Parse(document, "code", decoded.script, report)) {
        // A refusal must have left at least one fault in the report, since front needs one; only
        // the first is told.
        const auto& fault = report.Faults().front();
        return Refused(Fault::Damaged,
                       "the code is damaged: its script is refused (" + report.Format(fault) + ")");
    }
    return decoded;
}

// Gives the script as a receiver of its code would play it. When Decode refuses the code, for
// example because it is too long, the result is an empty script.
InputScript ShareCode::Quantised(const InputScript& script) {
    // The level and its identity do not change the steps: any will do for the round trip.
    return Decode(Encode(1, 0, script)).script;
}

std::optional<std::uint32_t> ShareCode::LevelIdentity(const std::filesystem::path& levelFile,
                                                      ContentReport& report) {
    const auto document = StrictJson::Load(levelFile, levelFile.string(), report);
    if (!document) return std::nullopt;
    // Computed from the parsed content written out again, so spacing and the order of keys do not
    // alter the identity, while a changed value normally does.
    return Crc32(document->dump());
}

// Two digits are the least, not the most: level 7 gives level-07.json and level 123 gives
// level-123.json.
std::filesystem::path ShareCode::LevelFile(const std::filesystem::path& contentRoot, int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level-%02d.json", level);
    return contentRoot / "levels" / name;
}

std::string ShareCode::TextOf(const std::string& bytes) {
    return std::string(kPrefix) + Base64Url(bytes);
}

} // namespace brimful
