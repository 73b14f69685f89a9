#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace brimful {

// A text built in place and handed to a label without allocating. The room always fits
// what a caller may append: literals it asks for plus any number of 32-bit integers.
class TextBuffer {
public:
    static constexpr std::size_t kRoom = 64;

    TextBuffer& Clear() {
        m_Length = 0;
        return *this;
    }
    TextBuffer& Append(std::string_view text) {
        for (char c : text)
            if (m_Length < kRoom) m_Chars[m_Length++] = c;
        return *this;
    }
    TextBuffer& Append(std::int64_t value) {
        char digits[24];
        int count = 0;
        const bool negative = value < 0;
        std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative) Append("-");
        while (count > 0) {
            const char c = digits[--count];
            Append(std::string_view(&c, 1));
        }
        return *this;
    }
    TextBuffer& Append(int value) { return Append(static_cast<std::int64_t>(value)); }
    std::string_view View() const { return {m_Chars.data(), m_Length}; }

private:
    std::array<char, kRoom> m_Chars{};
    std::size_t m_Length = 0;
};

} // namespace brimful
