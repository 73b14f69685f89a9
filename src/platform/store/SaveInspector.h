#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "platform/store/MemorySettingsStore.h"

namespace brimful {

// Looks inside a save without changing it: no file is created, moved, locked for long or written,
// and a write cut short is left for the game to finish.
class SaveInspector {
public:
    enum class State { Healthy, Damaged, InUse, ReadOnly, Unfinished, Missing, NotAFile };

    struct Findings {
        State m_State = State::Missing;
        bool m_InUse = false;    // a running game holds the save
        bool m_ReadOnly = false; // the game would play it without saving
        std::string m_Reason;    // what is wrong, when something is
        MemorySettingsStore m_Values;
        bool m_ValuesRead = false; // the values above are the save's (none when it was never written)
    };

    static Findings Inspect(const std::filesystem::path& path);
    // One JSON object: the path, the state and its flags, the reason, and the stored values by key.
    static std::string Json(const std::filesystem::path& path, const Findings& findings);
    // Prints the JSON object on `out` (and the reason on `err` when the values could not be read).
    // 0 when the values were read (also from a save in use or read-only), 2 otherwise.
    static int Show(const std::filesystem::path& path, std::ostream& out, std::ostream& err);

    static const char* StateName(State state);
};

} // namespace brimful
