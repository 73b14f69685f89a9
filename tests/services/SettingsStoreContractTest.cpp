/*
 * Runs the same checks on MemorySettingsStore and SqliteSettingsStore through the SettingsStore
 * interface, so that callers can rely on the same results from either. Each StoreKind pairs a name
 * with a factory, and SetUp calls the factory with a path in a new directory, so each test begins
 * with an empty store. Another store is held to these rules by adding a StoreKind to the list at
 * the end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TempDirectory.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/SqliteSettingsStore.h"

namespace brimful {
namespace {

// What every settings store promises, checked on the memory store and on the save file.
struct StoreKind {
    std::string m_Name;
    // Each factory is given the path of the save file; the memory store ignores it.
    std::function<std::unique_ptr<SettingsStore>(const std::filesystem::path&)> m_Make;
};

class SettingsStoreContractTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { m_Store = GetParam().m_Make(m_Dir.Path() / "save.db"); }

    // Declared before m_Store so that the store is destroyed first and has closed its file when
    // the directory is removed.
    testing::TempDirectory m_Dir;
    std::unique_ptr<SettingsStore> m_Store;
};

TEST_P(SettingsStoreContractTest, AbsentKeyHasNoValueAndReadsAsZero) {
    EXPECT_FALSE(m_Store->HasKey("Coins"));
    // Zero is also a value that can be stored, so HasKey is what tells an absent key from a stored
    // zero.
    EXPECT_EQ(m_Store->GetInt("Coins"), 0);
    EXPECT_EQ(m_Store->GetString("Coins"), std::nullopt);
}

TEST_P(SettingsStoreContractTest, IntegersKeepTheLastValueWrittenIncludingTheExtremes) {
    // The 0 in the list matters: a key holding zero must still count as present.
    for (int value : {10, -7, 0, INT_MAX, INT_MIN, 50000}) {
        m_Store->SetInt("Coins", value);
        EXPECT_TRUE(m_Store->HasKey("Coins"));
        EXPECT_EQ(m_Store->GetInt("Coins"), value);
    }
}

TEST_P(SettingsStoreContractTest, WritingOneKindOfValueReplacesTheOther) {
    // A key holds one value of one kind. After SetInt the old text is gone and GetString gives
    // nullopt, and after SetString GetInt gives 0 and does not convert the text.
    m_Store->SetString("Key", "true");
    m_Store->SetInt("Key", 5);
    EXPECT_EQ(m_Store->GetInt("Key"), 5);
    EXPECT_EQ(m_Store->GetString("Key"), std::nullopt);

    m_Store->SetString("Key", "again");
    EXPECT_TRUE(m_Store->HasKey("Key"));
    EXPECT_EQ(m_Store->GetInt("Key"), 0);
    EXPECT_EQ(m_Store->GetString("Key"), "again");
}

TEST_P(SettingsStoreContractTest, KeysAndValuesAreKeptVerbatim) {
    using namespace std::string_literals;
    // Quotes, SQL, wildcards of LIKE patterns, an empty key, a zero byte and non-ASCII text.
    const std::vector<std::string> keys{"HasEverPlayedBefore",
                                        "it's",
                                        "\"quoted\"",
                                        "'; DROP TABLE settings; --",
                                        "Robert'); DELETE FROM settings WHERE ('1'='1",
                                        "a%",
                                        "ab",
                                        "a_",
                                        "",
                                        "zero\0byte"s,
                                        "zero",
                                        "Nível ✓"};
    // Everything is written before anything is read, so two keys that were mixed up would show as
    // an overwritten value. The numbers all differ and none is 0, the result for an absent key:
    // index 0 gives 1, index 4 gives 13 and index 11 gives 34.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        m_Store->SetInt(keys[i], static_cast<int>(i) * 3 + 1);
        // The suffix makes a second key, because a string written under the same key would replace
        // the integer.
        m_Store->SetString(keys[i] + "#text", "value of " + keys[i] + " ' \" ; --");
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(m_Store->GetInt(keys[i]), static_cast<int>(i) * 3 + 1);
        EXPECT_EQ(m_Store->GetString(keys[i] + "#text"), "value of " + keys[i] + " ' \" ; --");
    }
    // "a" is merely the start of stored keys. "zero" plus a zero byte lies between the stored
    // "zero" and "zero\0byte", so a lookup that stopped at the zero byte would wrongly find it.
    EXPECT_FALSE(m_Store->HasKey("a"));
    EXPECT_FALSE(m_Store->HasKey("zero\0"s));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SettingsStoreContractTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::filesystem::path&) -> std::unique_ptr<SettingsStore> {
                                    return std::make_unique<MemorySettingsStore>();
                                }},
                      StoreKind{"SaveFile",
                                [](const std::filesystem::path& path) -> std::unique_ptr<SettingsStore> {
                                    return SqliteSettingsStore::Open(path, nullptr);
                                }}),
    [](const ::testing::TestParamInfo<StoreKind>& info) { return info.param.m_Name; });

} // namespace
} // namespace brimful
