#pragma once

#include <filesystem>
#include <string>
#include <utility>

namespace brimful {

// A running game's hold on its save file: an exclusive lock on the file for as long as the claim
// lives, so a second game started on the same save sees it in use instead of inspecting (and
// perhaps moving aside) a file the first is still writing. The lock is the kernel's, so it goes
// with the process, also when the process is killed.
class SaveClaim {
public:
    enum class State { Claimed, ClaimedReadOnly, InUse, Failed };

    // Opens (creating when absent) and locks the file. A file or folder that may not be written is
    // still claimed for reading (ClaimedReadOnly); nothing is created then.
    static SaveClaim Take(const std::filesystem::path& path);
    // Whether another process holds a claim on the file now; the file is neither created nor kept open.
    static bool IsHeldElsewhere(const std::filesystem::path& path);
    // Whether a write to the save could land: the file (when present) and its folder are marked
    // writable and this process may write them.
    static bool MayWrite(const std::filesystem::path& path);

    SaveClaim() = default; // holds nothing
    SaveClaim(SaveClaim&& other) noexcept;
    SaveClaim& operator=(SaveClaim&& other) noexcept;
    SaveClaim(const SaveClaim&) = delete;
    SaveClaim& operator=(const SaveClaim&) = delete;
    ~SaveClaim();

    State GetState() const { return m_State; }
    bool Holds() const { return m_State == State::Claimed || m_State == State::ClaimedReadOnly; }
    // Why the claim failed (Failed), empty otherwise.
    const std::string& Reason() const { return m_Reason; }
    // Lets the file go. Close the database first: closing the descriptor also drops the process's
    // other locks on the file.
    void Release();

private:
    SaveClaim(int fd, State state, std::string reason)
        : m_Fd(fd), m_State(state), m_Reason(std::move(reason)) {}

    int m_Fd = -1;
    State m_State = State::Failed;
    std::string m_Reason;
};

} // namespace brimful
