#pragma once

#include "platform/store/SettingsStore.h"

namespace brimful {

// The settings store kept in the browser's local storage, one item per key under the key itself.
// An integer is kept as its decimal digits ("12"), a string as JSON text ("\"true\""), so each key
// holds one kind and writing one kind replaces the other. An item that is neither reads as absent.
// Where the page may not write local storage (private windows, storage turned off, quota full) the
// values live in the page's memory instead, and the game plays on without keeping them: what local
// storage held is still read, and every value read or written before it failed stays. The writes
// of a group reach local storage together: they are recorded under "brimful.pendingGroup" first
// and a group left halfway by a closed page is finished on the next load.
class LocalStorageSettingsStore : public SettingsStore {
public:
    LocalStorageSettingsStore();

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    std::optional<std::string> GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void BeginGroup() override;
    void CommitGroup() override;
    bool KeepsProgress() const override;

    // False when the values are not kept past the page (local storage refused).
    bool IsPersistent() const;

private:
    int m_GroupDepth = 0;
};

} // namespace brimful
