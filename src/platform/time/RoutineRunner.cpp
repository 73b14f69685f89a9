/*
 * Keeps routines and delayed calls in one list and runs those whose wait has ended. Schedule turns
 * a Wait into an absolute target on the clock its kind names, and IsDue compares that target with
 * the same clock. Stopping or finishing only marks an entry dead; Update erases dead entries after
 * its pass, so indexes hold while steps run.
 */
#include "platform/time/RoutineRunner.h"

#include <algorithm>

namespace brimful {

namespace {
// Absorbs float rounding: three 0.1f frames sum to about 0.3000000045, just short of a 0.3f wait's
// 0.3000000119, which would otherwise cost a fourth frame.
constexpr double kTimeEpsilon = 1e-5;
}

void RoutineRunner::Schedule(Entry& entry, Wait wait, const GameTime& time) {
    entry.kind = wait.kind;
    switch (wait.kind) {
    case Wait::Kind::GameSeconds:
        entry.target = time.PreciseTime() + wait.amount;
        break;
    case Wait::Kind::RealSeconds:
        entry.target = time.PreciseRealTime() + wait.amount;
        break;
    // Counted in frames begun: a wait started during a frame never ends within that frame.
    case Wait::Kind::Frames:
        // Less than one frame counts as one: Frames(0) begun in frame 10 is due in frame 11.
        entry.target = static_cast<double>(time.FrameCount()) + (wait.amount < 1 ? 1 : wait.amount);
        break;
    case Wait::Kind::Done:
        entry.alive = false;
        break;
    }
}

bool RoutineRunner::IsDue(const Entry& entry, const GameTime& time) const {
    switch (entry.kind) {
    case Wait::Kind::GameSeconds:
        return time.PreciseTime() + kTimeEpsilon >= entry.target;
    case Wait::Kind::RealSeconds:
        return time.PreciseRealTime() + kTimeEpsilon >= entry.target;
    case Wait::Kind::Frames:
        return static_cast<double>(time.FrameCount()) >= entry.target;
    case Wait::Kind::Done:
        return false;
    }
    return false;
}

void RoutineRunner::Start(Component* owner, Body body, const GameTime& time) {
    int step = 0;
    const Wait first = body(step);
    if (first.kind == Wait::Kind::Done) return;
    Entry entry;
    entry.owner = owner;
    entry.body = body;
    entry.step = step;
    Schedule(entry, first, time);
    m_Entries.push_back(entry);
}

void RoutineRunner::CallLater(Component* owner, Call call, float gameSeconds, const GameTime& time) {
    Entry entry;
    entry.owner = owner;
    entry.call = call;
    Schedule(entry, Wait::GameSeconds(gameSeconds), time);
    m_Entries.push_back(entry);
}

void RoutineRunner::StopAll(const Component* owner) {
    for (Entry& e : m_Entries)
        if (e.owner == owner) e.alive = false;
}

void RoutineRunner::StopRoutines(const Component* owner) {
    for (Entry& e : m_Entries)
        if (e.owner == owner && !e.call) e.alive = false;
}

int RoutineRunner::CountFor(const Component* owner) const {
    return static_cast<int>(std::count_if(m_Entries.begin(), m_Entries.end(),
                                          [owner](const Entry& e) { return e.alive && e.owner == owner; }));
}

void RoutineRunner::Update(const GameTime& time) {
    // Entries added by a step lie past this count and wait for the next Update, even with a zero
    // delay.
    const std::size_t count = m_Entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Index access on purpose: a step may start routines and grow the list.
        if (!m_Entries[i].alive) continue;
        if (!IsDue(m_Entries[i], time)) continue;
        if (m_Entries[i].call) {
            m_Entries[i].alive = false;
            // Copied out first, because the call may add entries and move the list's storage while
            // it runs.
            const Call call = m_Entries[i].call;
            call();
            continue;
        }
        // A local, as the body holds a reference to it and a growing list would leave one into the
        // entry dangling.
        int step = m_Entries[i].step;
        const Body body = m_Entries[i].body;
        const Wait next = body(step);
        if (!m_Entries[i].alive) continue; // the step stopped its own routines
        m_Entries[i].step = step;
        Schedule(m_Entries[i], next, time);
    }
    m_Entries.erase(
        std::remove_if(m_Entries.begin(), m_Entries.end(), [](const Entry& e) { return !e.alive; }),
        m_Entries.end());
}

} // namespace brimful
