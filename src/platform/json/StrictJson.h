#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"

namespace brimful {

// Reads JSON that a person wrote (content, input scripts) and refuses what a plain parse lets
// through: duplicate keys, bytes after a NUL, nesting too deep to walk safely, numbers beyond a
// double, files too big or not regular files at all. Each refusal is one fault naming the file and
// the JSON path.
class StrictJson {
public:
    static constexpr std::size_t kMaxFileBytes = 2u << 20; // 2 MiB; the game scene is about 0.25 MiB
    static constexpr int kMaxDepth = 64;                   // arrays and objects inside each other

    // Parses `text`; nullopt (with a fault) when it is refused.
    static std::optional<nlohmann::json> Parse(std::string_view text, const std::string& file,
                                               ContentReport& report);

    // Reads a regular file of at most kMaxFileBytes into `text`; false (with a fault) otherwise.
    // `file` is the name faults use.
    static bool ReadFile(const std::filesystem::path& path, const std::string& file, std::string& text,
                         ContentReport& report);

    // ReadFile, then Parse.
    static std::optional<nlohmann::json> Load(const std::filesystem::path& path, const std::string& file,
                                              ContentReport& report);
};

} // namespace brimful
