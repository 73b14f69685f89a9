/*
 * Turns encoded solution text into lists of lines by level, and chooses which book the game uses.
 * Encode and Decode XOR their bytes with the same key sequence, so one undoes the other; ReadText
 * then keeps a row only when its level number and all its lines parse. An installed book takes
 * precedence over the shipped one.
 */
#include "screens/HintBook.h"

#include <cstdlib>
#include <string>

namespace brimful {

extern const unsigned char kHintBookBytes[];
extern const std::size_t kHintBookSize;

namespace {
// The running key of the encoding; BakeHelpData.cmake steps it the same way.
constexpr unsigned kFirstKey = 91;
// The remainder keeps the key below 251, so it fits in a byte: 91 is followed by 6684 % 251 = 158.
unsigned NextKey(unsigned key) {
    return (key * 73 + 41) % 251;
}

// Reads the numbers of one line ("x1 y1 x2 y2"); false unless there are exactly four.
bool ReadLine(const std::string& text, HintBook::Line& line) {
    float values[4];
    const char* at = text.c_str();
    for (float& value : values) {
        char* end = nullptr;
        value = std::strtof(at, &end);
        // strtof skips leading blanks itself; an unmoved end means there was no number to read.
        if (end == at) return false;
        at = end;
    }
    while (*at == ' ') ++at;
    // Only spaces may follow the fourth number, so a fifth one makes the line fail.
    if (*at != '\0') return false;
    line = {{values[0], values[1]}, {values[2], values[3]}};
    return true;
}
} // namespace

std::vector<unsigned char> HintBook::Encode(std::string_view text) {
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size());
    unsigned key = kFirstKey;
    for (const char c : text) {
        bytes.push_back(static_cast<unsigned char>(static_cast<unsigned char>(c) ^ key));
        key = NextKey(key);
    }
    return bytes;
}

HintBook HintBook::Decode(const unsigned char* bytes, std::size_t size) {
    std::string text(size, '\0');
    unsigned key = kFirstKey;
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>(bytes[i] ^ key);
        key = NextKey(key);
    }
    HintBook book;
    ReadText(text, book);
    return book;
}

void HintBook::ReadText(std::string_view text, HintBook& book) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view row = text.substr(0, end);
        // A last row without a newline is still read; the empty view then ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t colon = row.find(':');
        if (colon == std::string_view::npos || colon == 0) continue;
        char* numberEnd = nullptr;
        const std::string number(row.substr(0, colon));
        const long level = std::strtol(number.c_str(), &numberEnd, 10);
        // The part before the colon must be a number to its end: "7a" and "0" are both skipped.
        if (*numberEnd != '\0' || level < 1) continue;
        std::vector<Line> lines;
        bool ok = true;
        std::string_view rest = row.substr(colon + 1);
        // Lines are separated by ';': every piece between them, the last included, is a line.
        for (bool more = !rest.empty(); ok && more;) {
            const std::size_t semicolon = rest.find(';');
            Line line;
            // A trailing ';' leaves an empty piece, which fails here and drops the whole level
            // rather than just that piece.
            ok = ReadLine(std::string(rest.substr(0, semicolon)), line);
            lines.push_back(line);
            more = semicolon != std::string_view::npos;
            if (more) rest = rest.substr(semicolon + 1);
        }
        // A second row for the same level replaces the first.
        if (ok && !lines.empty()) book.m_Levels[static_cast<int>(level)] = std::move(lines);
    }
}

namespace {
const HintBook* g_ForGame = nullptr;
} // namespace

const HintBook& HintBook::ForGame() {
    return g_ForGame ? *g_ForGame : Shipped();
}

void HintBook::UseForGame(const HintBook* book) {
    // Only the pointer is kept, so the book must outlive its use or be taken away with null first.
    g_ForGame = book;
}

const HintBook& HintBook::Shipped() {
    static const HintBook shipped = Decode(kHintBookBytes, kHintBookSize);
    return shipped;
}

const std::vector<HintBook::Line>& HintBook::LinesOf(int levelNumber) const {
    // Static, so the reference returned for an unknown level stays valid after the call.
    static const std::vector<Line> kNone;
    const auto found = m_Levels.find(levelNumber);
    return found == m_Levels.end() ? kNone : found->second;
}

} // namespace brimful
