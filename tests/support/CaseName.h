#pragma once

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

namespace brimful::testing {

// A parameterised case's name from its own words, the same on every run and readable in a test list:
// each run of letters and digits becomes a capitalised word ("flag-07" -> "Flag07", "/home/ann" ->
// "HomeAnn"); nothing else is kept, since a test name holds only letters, digits and '_'.
inline std::string CaseName(std::string_view words) {
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = false;
    }
    return name;
}

// A number as a name: "0.5" -> "0_5", "-2" -> "Minus2".
inline std::string NumberName(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value < 0 ? -value : value);
    std::string name = value < 0 ? "Minus" : "";
    for (const char* c = text; *c; ++c) name += *c == '.' ? '_' : *c;
    return name;
}

} // namespace brimful::testing
