// Plays arbitrary sequences of writes and reads of arbitrary keys and values against the save store
// (in memory, or in a file that is then opened again) and checks each read against a plain model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include <unistd.h>

#include <fuzzer/FuzzedDataProvider.h>

#include "platform/store/SaveDatabase.h"
#include "platform/store/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, std::string>;
using Model = std::map<std::string, Value>;

void Check(const brimful::SettingsStore& store, const Model& model, const std::string& key) {
    const auto found = model.find(key);
    if (store.HasKey(key) != (found != model.end())) std::abort();
    const int* number = found == model.end() ? nullptr : std::get_if<int>(&found->second);
    const std::string* text = found == model.end() ? nullptr : std::get_if<std::string>(&found->second);
    if (store.GetInt(key) != (number ? *number : 0)) std::abort();
    const std::optional<std::string> read = store.GetString(key);
    if (read.has_value() != (text != nullptr) || (text && *read != *text)) std::abort();
}

fs::path g_SaveDir;

fs::path SavePath() {
    return g_SaveDir / "save.db";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path shm = "/dev/shm";
    g_SaveDir = (fs::is_directory(shm) ? shm : fs::temp_directory_path()) /
                ("brimful-fuzz-save-" + std::to_string(::getpid()));
    std::atexit([] { fs::remove_all(g_SaveDir); });
    return 0;
}

namespace {} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const bool inFile = input.ConsumeBool();
    std::unique_ptr<brimful::SqliteSettingsStore> store;
    if (inFile) {
        fs::remove_all(g_SaveDir);
        fs::create_directories(g_SaveDir);
        store = brimful::SqliteSettingsStore::Open(SavePath(), nullptr);
    } else {
        store = std::make_unique<brimful::SqliteSettingsStore>(brimful::SaveDatabase::OpenInMemory());
    }
    Model model;
    std::string lastKey;
    for (int op = 0; op < 64 && input.remaining_bytes() > 0; ++op) {
        // Reuse the last key now and then, so values are replaced as often as added.
        std::string key = input.ConsumeBool() ? lastKey : input.ConsumeRandomLengthString(64);
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            const int value = input.ConsumeIntegral<int>();
            store->SetInt(key, value);
            model[key] = value;
            break;
        }
        case 1: {
            std::string value = input.ConsumeRandomLengthString(256);
            store->SetString(key, value);
            model[key] = value;
            break;
        }
        default:
            break;
        }
        Check(*store, model, key);
        lastKey = key;
    }
    for (const auto& [key, value] : model) Check(*store, model, key);
    if (inFile) {
        // Every write was committed: the file opened again holds the same values.
        store.reset();
        store = brimful::SqliteSettingsStore::Open(SavePath(), nullptr);
        for (const auto& [key, value] : model) Check(*store, model, key);
    }
    return 0;
}
