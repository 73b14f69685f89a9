#include "platform/store/SqliteSettingsStore.h"

#include <utility>

#include <sqlite3.h>

namespace brimful {

SqliteSettingsStore::SqliteSettingsStore(std::unique_ptr<SaveDatabase> database)
    : m_Database(database ? std::move(database) : SaveDatabase::OpenInMemory()),
      m_Select(m_Database->Handle(), "SELECT int_value, text_value FROM settings WHERE key = ?1"),
      m_SetInt(m_Database->Handle(),
               "INSERT OR REPLACE INTO settings(key, int_value, text_value) VALUES(?1, ?2, NULL)"),
      m_SetString(m_Database->Handle(),
                  "INSERT OR REPLACE INTO settings(key, int_value, text_value) VALUES(?1, NULL, ?2)") {}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::filesystem::path& path,
                                                               std::string* notice) {
    return std::make_unique<SqliteSettingsStore>(SaveDatabase::Open(path, notice));
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
    if (!m_Select.IsValid()) return false;
    SqliteStatement::Use use(m_Select);
    m_Select.BindText(1, key);
    return m_Select.Step() == SQLITE_ROW;
}

int SqliteSettingsStore::GetInt(std::string_view key) const {
    if (!m_Select.IsValid()) return 0;
    SqliteStatement::Use use(m_Select);
    m_Select.BindText(1, key);
    if (m_Select.Step() != SQLITE_ROW) return 0;
    return sqlite3_column_int(m_Select.Get(), 0); // NULL (a string key) reads as 0
}

std::optional<std::string> SqliteSettingsStore::GetString(std::string_view key) const {
    if (!m_Select.IsValid()) return std::nullopt;
    SqliteStatement::Use use(m_Select);
    m_Select.BindText(1, key);
    if (m_Select.Step() != SQLITE_ROW || sqlite3_column_type(m_Select.Get(), 1) == SQLITE_NULL)
        return std::nullopt;
    const auto* text = static_cast<const char*>(sqlite3_column_blob(m_Select.Get(), 1));
    const int bytes = sqlite3_column_bytes(m_Select.Get(), 1);
    return std::string(text ? text : "", static_cast<std::size_t>(bytes));
}

void SqliteSettingsStore::SetInt(std::string_view key, int value) {
    if (!m_SetInt.IsValid()) return;
    SqliteStatement::Use use(m_SetInt);
    m_SetInt.BindText(1, key);
    m_SetInt.BindInt(2, value);
    Write(m_SetInt);
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!m_SetString.IsValid()) return;
    SqliteStatement::Use use(m_SetString);
    m_SetString.BindText(1, key);
    m_SetString.BindText(2, value);
    Write(m_SetString);
}

void SqliteSettingsStore::Write(const SqliteStatement& statement) {
    if (statement.Step() == SQLITE_DONE) {
        m_LastWriteError.clear();
        return;
    }
    m_LastWriteError = sqlite3_errmsg(m_Database->Handle());
}

} // namespace brimful
