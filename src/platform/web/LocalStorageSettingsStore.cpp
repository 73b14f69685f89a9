#include "platform/web/LocalStorageSettingsStore.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace brimful {

namespace {

// The page side: local storage when it works, a plain object otherwise. Each call reads or writes
// local storage directly, so another tab's changes are seen on the next read. The writes of a group
// are staged, then recorded as one item (the group's record) before they are applied one by one and
// the record is removed: a page closed halfway through is finished from the record when it next
// loads, so local storage holds the state before the group or after it, never a mix.
// The JavaScript in EM_JS and EM_ASM is not C++: clang-format would turn !== into != =.
// clang-format off
EM_JS(void, brimful_store_init, (), {
    const groupRecord = "brimful.pendingGroup";
    // Every value read or written this run, so a storage that stops working mid-run loses nothing.
    const memory = new Map();
    let staged = null;
    let storage = null;  // read from while it answers
    let writable = false; // written to while it takes writes
    try {
        storage = window.localStorage;
        storage.getItem(groupRecord);
    } catch (e) {
        storage = null;
    }
    if (storage !== null) {
        try {
            const probe = "__brimful_probe__";
            storage.setItem(probe, probe);
            storage.removeItem(probe);
            writable = true;
        } catch (e) {
            // Full, or turned off for writing: what it holds is still read.
        }
    }
    const stopWriting = function() { writable = false; };
    const stopReading = function() {
        storage = null;
        writable = false;
    };
    const applyAll = function(entries) {
        for (const entry of entries) storage.setItem(entry[0], entry[1]);
    };
    Module.brimfulStore = {
        get persistent() { return writable; },
        get : function(key) {
            if (staged !== null && staged.has(key)) return staged.get(key);
            // Once writes are refused, this run's own values are the latest.
            if (storage !== null && (writable || !memory.has(key))) {
                try {
                    const text = storage.getItem(key);
                    if (text === null)
                        memory.delete(key);
                    else
                        memory.set(key, text);
                    return text;
                } catch (e) {
                    stopReading();
                }
            }
            return memory.has(key) ? memory.get(key) : null;
        },
        set : function(key, text) {
            if (staged !== null) {
                staged.set(key, text);
                return;
            }
            memory.set(key, text);
            if (!writable) return;
            try {
                storage.setItem(key, text);
            } catch (e) {
                // Quota or a storage turned off meanwhile: keep playing from memory.
                stopWriting();
            }
        },
        begin : function() {
            if (staged === null) staged = new Map();
        },
        commit : function() {
            if (staged === null) return;
            const entries = Array.from(staged.entries());
            staged = null;
            for (const entry of entries) memory.set(entry[0], entry[1]);
            if (!writable || entries.length === 0) return;
            try {
                storage.setItem(groupRecord, JSON.stringify(entries));
            } catch (e) {
                stopWriting();
                return;
            }
            try {
                applyAll(entries);
                storage.removeItem(groupRecord);
            } catch (e) {
                // The record is kept: the next load finishes the group.
                stopWriting();
            }
        },
        // 1 integer, 2 string, 0 absent or neither.
        kind : function(text) {
            if (text === null) return 0;
            const n = Number(text);
            if (Number.isInteger(n) && String(n) === text) return n >= -2147483648 && n <= 2147483647 ? 1 : 0;
            if (text.length >= 2 && text.charAt(0) === '"') {
                try {
                    return typeof JSON.parse(text) === "string" ? 2 : 0;
                } catch (e) {
                    return 0;
                }
            }
            return 0;
        }
    };
    // A group that a closed page left halfway is finished now.
    if (writable) {
        try {
            const record = storage.getItem(groupRecord);
            if (record !== null) {
                const entries = JSON.parse(record);
                if (Array.isArray(entries)) applyAll(entries.filter(function(entry) {
                    return Array.isArray(entry) && entry.length === 2 && typeof entry[0] === "string" &&
                           typeof entry[1] === "string";
                }));
                storage.removeItem(groupRecord);
            }
        } catch (e) {
            stopWriting();
        }
    }
    // Asks the browser not to clear the game's storage when the device runs short of space.
    try {
        if (writable && navigator.storage && navigator.storage.persist)
            navigator.storage.persist().catch(function() {});
    } catch (e) {
    }
});

EM_JS(void, brimful_store_begin, (), { Module.brimfulStore.begin(); });

EM_JS(void, brimful_store_commit, (), { Module.brimfulStore.commit(); });

EM_JS(int, brimful_store_kind, (const char* key, int keyLength), {
    const store = Module.brimfulStore;
    return store.kind(store.get(UTF8ToString(key, keyLength)));
});

EM_JS(int, brimful_store_get_int, (const char* key, int keyLength), {
    const store = Module.brimfulStore;
    const text = store.get(UTF8ToString(key, keyLength));
    return store.kind(text) === 1 ? Number(text) : 0;
});

EM_JS(void, brimful_store_set_int, (const char* key, int keyLength, int value), {
    Module.brimfulStore.set(UTF8ToString(key, keyLength), String(value));
});

// The string's UTF-8 bytes in a block the caller frees, or null when the key holds no string.
EM_JS(char*, brimful_store_get_string, (const char* key, int keyLength, int* length), {
    const store = Module.brimfulStore;
    const text = store.get(UTF8ToString(key, keyLength));
    if (store.kind(text) !== 2) return 0;
    const value = JSON.parse(text);
    const bytes = lengthBytesUTF8(value);
    const block = _malloc(bytes + 1);
    stringToUTF8(value, block, bytes + 1);
    HEAP32[length >> 2] = bytes;
    return block;
});

EM_JS(void, brimful_store_set_string, (const char* key, int keyLength, const char* value, int valueLength), {
    Module.brimfulStore.set(UTF8ToString(key, keyLength), JSON.stringify(UTF8ToString(value, valueLength)));
});

EM_JS(int, brimful_store_persistent, (), { return Module.brimfulStore.persistent ? 1 : 0; });

int Length(std::string_view s) { return static_cast<int>(s.size()); }

} // namespace

LocalStorageSettingsStore::LocalStorageSettingsStore() { brimful_store_init(); }

bool LocalStorageSettingsStore::HasKey(std::string_view key) const {
    return brimful_store_kind(key.data(), Length(key)) != 0;
}

int LocalStorageSettingsStore::GetInt(std::string_view key) const {
    return brimful_store_get_int(key.data(), Length(key));
}

void LocalStorageSettingsStore::SetInt(std::string_view key, int value) {
    brimful_store_set_int(key.data(), Length(key), value);
}

std::optional<std::string> LocalStorageSettingsStore::GetString(std::string_view key) const {
    int length = 0;
    char* block = brimful_store_get_string(key.data(), Length(key), &length);
    if (block == nullptr) return std::nullopt;
    std::string value(block, static_cast<std::size_t>(length));
    std::free(block);
    return value;
}

void LocalStorageSettingsStore::SetString(std::string_view key, std::string_view value) {
    brimful_store_set_string(key.data(), Length(key), value.data(), Length(value));
}

void LocalStorageSettingsStore::BeginGroup() {
    if (m_GroupDepth++ == 0) brimful_store_begin();
}

void LocalStorageSettingsStore::CommitGroup() {
    if (m_GroupDepth == 0 || --m_GroupDepth > 0) return;
    brimful_store_commit();
}

bool LocalStorageSettingsStore::KeepsProgress() const { return IsPersistent(); }

bool LocalStorageSettingsStore::IsPersistent() const { return brimful_store_persistent() != 0; }

} // namespace brimful
// clang-format on
