#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace brimful {

// A text built in place and handed to a label without allocating. The room always fits
// what a caller may append: literals it asks for plus any number of 32-bit integers. Text past
// the room is dropped; a number is written whole or not at all, so a label never shows a cut one.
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
    TextBuffer& Append(const char* text) { return Append(std::string_view(text)); }
    TextBuffer& Append(char c) {
        if (m_Length < kRoom) m_Chars[m_Length++] = c;
        return *this;
    }
    // Any integer in decimal.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) TextBuffer& Append(T value) {
        const bool negative = value < 0;
        // Unsigned negation gives the magnitude of the most negative value too.
        std::uint64_t magnitude = static_cast<std::uint64_t>(value);
        if (negative) magnitude = 0 - magnitude;
        char digits[20];
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (m_Length + count + (negative ? 1 : 0) > kRoom) return *this;
        if (negative) m_Chars[m_Length++] = '-';
        while (count > 0) m_Chars[m_Length++] = digits[--count];
        return *this;
    }
    TextBuffer& Append(bool) = delete;

    std::string_view View() const { return {m_Chars.data(), m_Length}; }
    std::size_t Length() const { return m_Length; }

private:
    std::array<char, kRoom> m_Chars{};
    std::size_t m_Length = 0;
};

} // namespace brimful
