#include "platform/store/SqliteSettingsStore.h"

#include <limits>
#include <optional>
#include <utility>

#include <sqlite3.h>

namespace brimful {

namespace {

void Apply(MemorySettingsStore& memory, std::string_view key, const MemorySettingsStore::Value& value) {
    if (const int* number = std::get_if<int>(&value))
        memory.SetInt(key, *number);
    else
        memory.SetString(key, std::get<std::string>(value));
}

// The integer a column holds, or nothing when it holds anything else: text, a fraction, or a number
// past an int's range (which SQLite would otherwise cut down to its low bits).
std::optional<int> StoredInt(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
    const sqlite3_int64 value = sqlite3_column_int64(row, column);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// A row holds a value when its integer is one or it holds a string; anything else reads as absent.
bool HoldsValue(sqlite3_stmt* row) {
    return StoredInt(row, 0).has_value() || sqlite3_column_type(row, 1) != SQLITE_NULL;
}

} // namespace

SqliteSettingsStore::SqliteSettingsStore(std::unique_ptr<SaveDatabase> database)
    : m_Database(database ? std::move(database) : SaveDatabase::OpenInMemory()),
      m_Select(m_Database->Handle(), "SELECT int_value, text_value FROM settings WHERE key = ?1"),
      m_SelectAll(m_Database->Handle(), kSelectAll),
      m_SetInt(m_Database->Handle(),
               "INSERT OR REPLACE INTO settings(key, int_value, text_value) VALUES(?1, ?2, NULL)"),
      m_SetString(m_Database->Handle(),
                  "INSERT OR REPLACE INTO settings(key, int_value, text_value) VALUES(?1, NULL, ?2)") {
    // A save that may only be read is played from memory from the start.
    if (m_Database->IsReadOnly()) m_Memory = CommittedValues();
}

// A group left open (a handler that threw past it) is committed rather than lost.
SqliteSettingsStore::~SqliteSettingsStore() {
    if (m_GroupDepth > 0) {
        m_GroupDepth = 1;
        CommitGroup();
    }
}

std::unique_ptr<SqliteSettingsStore> SqliteSettingsStore::Open(const std::filesystem::path& path,
                                                               std::string* notice) {
    return std::make_unique<SqliteSettingsStore>(SaveDatabase::Open(path, notice));
}

bool SqliteSettingsStore::HasKey(std::string_view key) const {
    if (m_Memory) return m_Memory->HasKey(key);
    if (!m_Select.IsValid()) return false;
    SqliteStatement::Use use(m_Select);
    m_Select.BindText(1, key);
    return m_Select.Step() == SQLITE_ROW && HoldsValue(m_Select.Get());
}

int SqliteSettingsStore::GetInt(std::string_view key) const {
    if (m_Memory) return m_Memory->GetInt(key);
    if (!m_Select.IsValid()) return 0;
    SqliteStatement::Use use(m_Select);
    m_Select.BindText(1, key);
    if (m_Select.Step() != SQLITE_ROW) return 0;
    return StoredInt(m_Select.Get(), 0).value_or(0); // a string key reads as 0
}

std::optional<std::string> SqliteSettingsStore::GetString(std::string_view key) const {
    if (m_Memory) return m_Memory->GetString(key);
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
    Write(key, value);
}

void SqliteSettingsStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void SqliteSettingsStore::Write(std::string_view key, Value value) {
    if (m_Memory) {
        Apply(*m_Memory, key, value);
        return;
    }
    const bool isInt = std::holds_alternative<int>(value);
    const SqliteStatement& statement = isInt ? m_SetInt : m_SetString;
    if (!statement.IsValid()) return;
    if (m_InTransaction) m_GroupWrites.emplace_back(std::string(key), value);
    int rc;
    {
        SqliteStatement::Use use(statement);
        statement.BindText(1, key);
        if (isInt)
            statement.BindInt(2, std::get<int>(value));
        else
            statement.BindText(2, std::get<std::string>(value));
        rc = statement.Step();
    }
    if (rc == SQLITE_DONE) {
        if (!m_InTransaction) m_LastWriteError.clear();
        return;
    }
    const bool inGroup = m_InTransaction; // a group's writes, this one too, are replayed by the fallback
    FallBackToMemory(sqlite3_errmsg(m_Database->Handle()));
    if (!inGroup) Apply(*m_Memory, key, value);
}

void SqliteSettingsStore::BeginGroup() {
    if (m_GroupDepth++ > 0 || m_Memory || !m_Database->Handle()) return;
    // Immediate: the write lock is taken now, so the group cannot fail halfway for want of it.
    if (sqlite3_exec(m_Database->Handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
        m_InTransaction = true;
    else
        FallBackToMemory(sqlite3_errmsg(m_Database->Handle()));
}

void SqliteSettingsStore::CommitGroup() {
    if (m_GroupDepth == 0 || --m_GroupDepth > 0) return;
    if (m_InTransaction) {
        if (sqlite3_exec(m_Database->Handle(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
            m_LastWriteError.clear();
        else
            FallBackToMemory(sqlite3_errmsg(m_Database->Handle()));
    }
    m_InTransaction = false;
    m_GroupWrites.clear();
}

bool SqliteSettingsStore::KeepsProgress() const {
    return !m_Memory && !m_Database->IsStandIn() && m_Database->Handle() != nullptr;
}

void SqliteSettingsStore::FallBackToMemory(std::string error) {
    m_LastWriteError = std::move(error);
    if (m_InTransaction) {
        // The group's writes that did land are undone, so the file keeps the state before the group.
        sqlite3_exec(m_Database->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        m_InTransaction = false;
    }
    m_Memory = CommittedValues();
    for (const auto& [key, value] : m_GroupWrites) Apply(*m_Memory, key, value);
    m_GroupWrites.clear();
}

std::unique_ptr<MemorySettingsStore> SqliteSettingsStore::CommittedValues() const {
    auto memory = std::make_unique<MemorySettingsStore>();
    memory->SetKeepsProgress(false);
    if (!m_SelectAll.IsValid()) return memory;
    SqliteStatement::Use use(m_SelectAll);
    CopyRows(m_SelectAll, *memory);
    return memory;
}

bool SqliteSettingsStore::CopyRows(const SqliteStatement& rows, MemorySettingsStore& into) {
    const auto text = [&](int column) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(rows.Get(), column));
        return std::string(bytes ? bytes : "",
                           static_cast<std::size_t>(sqlite3_column_bytes(rows.Get(), column)));
    };
    int rc;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        const std::string key = text(0);
        if (const std::optional<int> number = StoredInt(rows.Get(), 1))
            into.SetInt(key, *number);
        else if (sqlite3_column_type(rows.Get(), 2) != SQLITE_NULL)
            into.SetString(key, text(2));
    }
    return rc == SQLITE_DONE;
}

} // namespace brimful
