#pragma once

#include <vector>

#include "platform/Delegate.h"
#include "platform/time/GameTime.h"
#include "platform/time/Wait.h"

namespace brimful {

class Component;

// Runs timed routines and delayed calls. A routine is a body called once per step: it gets its
// step counter (starting at 0), does its work, and returns what to wait for before the next call.
// The first step runs at once inside Start, like a routine that runs until its first wait.
class RoutineRunner {
public:
    using Body = Delegate<Wait(int& step)>;
    using Call = Delegate<void()>;

    RoutineRunner() { m_Entries.reserve(256); }

    void Start(Component* owner, Body body, const GameTime& time);
    void CallLater(Component* owner, Call call, float gameSeconds, const GameTime& time);
    // Ends the owner's routines and delayed calls (deactivation, removal).
    void StopAll(const Component* owner);
    // Ends the owner's routines only; its delayed calls still come.
    void StopRoutines(const Component* owner);
    int CountFor(const Component* owner) const;
    // Advances every routine that was waiting when the update began.
    void Update(const GameTime& time);

private:
    struct Entry {
        Component* owner = nullptr;
        Body body;
        Call call;
        int step = 0;
        Wait::Kind kind = Wait::Kind::Done;
        double target = 0; // game or real time, or frame number
        bool alive = true;
    };
    void Schedule(Entry& entry, Wait wait, const GameTime& time);
    bool IsDue(const Entry& entry, const GameTime& time) const;

    std::vector<Entry> m_Entries;
};

} // namespace brimful
