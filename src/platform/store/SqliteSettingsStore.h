#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SaveDatabase.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStatement.h"

namespace brimful {

// The settings store kept in the save file. Each key holds one value, an integer or a string;
// writing one kind replaces the other. A write outside a group is committed before it returns; the
// writes of a group are committed together when the group closes, in one transaction, so a game
// killed at any instant leaves the save as it was before the group or after it.
//
// When the save cannot be written (a full disk, a folder or file that became read-only, a save
// opened read-only) the store keeps playing from memory for the rest of the run: it takes the
// values last committed, adds the writes of the group that failed, and from then on reads and
// writes only there. KeepsProgress then answers false, which the game shows to the player.
class SqliteSettingsStore : public SettingsStore {
public:
    // Every stored row: key, integer value, text value.
    static constexpr const char* kSelectAll = "SELECT key, int_value, text_value FROM settings";
    // Steps `rows` (a kSelectAll statement) to its end, copying each value into `into`; false when
    // a step fails before the end.
    static bool CopyRows(const SqliteStatement& rows, MemorySettingsStore& into);

    // Opens the save at `path` (see SaveDatabase::Open for damaged files and the notice).
    static std::unique_ptr<SqliteSettingsStore> Open(const std::filesystem::path& path, std::string* notice);
    explicit SqliteSettingsStore(std::unique_ptr<SaveDatabase> database);
    ~SqliteSettingsStore() override;

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void BeginGroup() override;
    void CommitGroup() override;
    bool KeepsProgress() const override;
    bool ReplacedDamagedSave() const override { return m_Database->ReplacedDamagedFile(); }

    // The save file, shared with the analytics events.
    SaveDatabase& Database() const { return *m_Database; }
    // The error of the write that did not reach the file; empty while writes succeed.
    const std::string& LastWriteError() const { return m_LastWriteError; }
    // True once the values live in memory only (see above).
    bool PlaysFromMemory() const { return m_Memory != nullptr; }

private:
    using Value = MemorySettingsStore::Value;

    void Write(std::string_view key, Value value);
    void FallBackToMemory(std::string error);
    std::unique_ptr<MemorySettingsStore> CommittedValues() const;

    std::unique_ptr<SaveDatabase> m_Database;
    SqliteStatement m_Select;
    SqliteStatement m_SelectAll;
    SqliteStatement m_SetInt;
    SqliteStatement m_SetString;
    std::unique_ptr<MemorySettingsStore> m_Memory;
    int m_GroupDepth = 0;
    bool m_InTransaction = false;
    // The open group's writes, replayed into memory when its commit fails.
    std::vector<std::pair<std::string, Value>> m_GroupWrites;
    std::string m_LastWriteError;
};

} // namespace brimful
