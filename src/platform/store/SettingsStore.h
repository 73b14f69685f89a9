#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brimful {

// The persistent key-value store: integers and strings by key. An absent integer reads as 0.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::optional<std::string> GetString(std::string_view key) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
};

} // namespace brimful
