#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/SaveDatabase.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStatement.h"

namespace brimful {

// The settings store kept in the save file. Each key holds one value, an integer or a string;
// writing one kind replaces the other. Every write is committed before it returns.
class SqliteSettingsStore : public SettingsStore {
public:
    // Opens the save at `path` (see SaveDatabase::Open for damaged files and the notice).
    static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& path, std::string* notice);
    explicit SqliteSettingsStore(std::unique_ptr<SaveDatabase> database);

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;

    // The save file, shared with the analytics events.
    SaveDatabase& Database() const { return *m_Database; }
    // The error of the last write that did not reach the file; empty while writes succeed.
    const std::string& LastWriteError() const { return m_LastWriteError; }

private:
    void Write(const SqliteStatement& statement);

    std::unique_ptr<SaveDatabase> m_Database;
    SqliteStatement m_Select;
    SqliteStatement m_SetInt;
    SqliteStatement m_SetString;
    std::string m_LastWriteError;
};

} // namespace brimful
