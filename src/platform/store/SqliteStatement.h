#pragma once

#include <string_view>

#include <sqlite3.h>

namespace brimful {

// One prepared SQLite statement, made once and reused. Values always go in as bound parameters.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, std::string_view sql) {
        if (db)
            sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &m_Statement, nullptr);
    }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    SqliteStatement(SqliteStatement&& other) noexcept : m_Statement(other.m_Statement) {
        other.m_Statement = nullptr;
    }
    SqliteStatement& operator=(SqliteStatement&& other) noexcept {
        if (this != &other) {
            sqlite3_finalize(m_Statement);
            m_Statement = other.m_Statement;
            other.m_Statement = nullptr;
        }
        return *this;
    }
    ~SqliteStatement() { sqlite3_finalize(m_Statement); }

    bool IsValid() const { return m_Statement != nullptr; }
    sqlite3_stmt* Get() const { return m_Statement; }

    // Parameters count from 1. SQLITE_TRANSIENT: the text is copied, so the caller's view may go.
    void BindText(int index, std::string_view text) const {
        sqlite3_bind_text(m_Statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int index, int value) const { sqlite3_bind_int(m_Statement, index, value); }
    int Step() const { return sqlite3_step(m_Statement); }

    // Resets the statement and its bindings when a use ends, however it ends.
    class Use {
    public:
        explicit Use(const SqliteStatement& statement) : m_Statement(statement.m_Statement) {}
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        ~Use() {
            sqlite3_reset(m_Statement);
            sqlite3_clear_bindings(m_Statement);
        }

    private:
        sqlite3_stmt* m_Statement;
    };

private:
    sqlite3_stmt* m_Statement = nullptr;
};

} // namespace brimful
