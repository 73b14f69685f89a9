#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>

#include "platform/store/SettingsStore.h"

namespace brimful {

// A settings store that lives only as long as the object: for tests and tools. Like the save file,
// each key holds one value, an integer or a string.
class MemorySettingsStore : public SettingsStore {
public:
    bool HasKey(std::string_view key) const override { return m_Values.find(key) != m_Values.end(); }
    int GetInt(std::string_view key) const override {
        const auto found = m_Values.find(key);
        if (found == m_Values.end()) return 0;
        const int* value = std::get_if<int>(&found->second);
        return value ? *value : 0;
    }
    void SetInt(std::string_view key, int value) override { Set(key, value); }
    std::optional<std::string> GetString(std::string_view key) const override {
        const auto found = m_Values.find(key);
        if (found == m_Values.end()) return std::nullopt;
        const std::string* value = std::get_if<std::string>(&found->second);
        return value ? std::optional<std::string>(*value) : std::nullopt;
    }
    void SetString(std::string_view key, std::string_view value) override { Set(key, std::string(value)); }
    bool KeepsProgress() const override { return m_KeepsProgress; }

    // Whether this store stands in for a save that could not be written (it then reports that
    // progress is not kept), or is simply a store in memory by choice.
    void SetKeepsProgress(bool keeps) { m_KeepsProgress = keeps; }

    using Value = std::variant<int, std::string>;
    const std::map<std::string, Value, std::less<>>& Values() const { return m_Values; }

private:
    void Set(std::string_view key, Value value) {
        const auto found = m_Values.find(key);
        if (found != m_Values.end())
            found->second = std::move(value);
        else
            m_Values.emplace(std::string(key), std::move(value));
    }

    std::map<std::string, Value, std::less<>> m_Values;
    bool m_KeepsProgress = true;
};

} // namespace brimful
