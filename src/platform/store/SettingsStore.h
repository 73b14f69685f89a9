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

    // Writes that belong together (a win's rewards, the first-run values) are made between
    // BeginGroup and CommitGroup: they reach permanent storage all at once or not at all, and reads
    // in between already see them. Groups nest; the outermost commit is the one that counts.
    virtual void BeginGroup() {}
    virtual void CommitGroup() {}

    // False once what is written is no longer kept past this run (the save cannot be written: a
    // full disk, a read-only file or folder, a save in use); the game then plays on from memory.
    virtual bool KeepsProgress() const { return true; }
    // True when the save found at start was damaged and was moved aside: this run began afresh.
    virtual bool ReplacedDamagedSave() const { return false; }

    // Holds a group open for the life of a scope. A null store is allowed and does nothing.
    class Group {
    public:
        explicit Group(SettingsStore* store) : m_Store(store) {
            if (m_Store) m_Store->BeginGroup();
        }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
        ~Group() {
            if (m_Store) m_Store->CommitGroup();
        }

    private:
        SettingsStore* m_Store;
    };
};

} // namespace brimful
