#pragma once

#include <vector>

#include "platform/Vec.h"

namespace brimful {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position; // screen pixels, origin bottom-left
};

// The touches of the current frame, in the order the fingers came down. A device backend (or a
// script) reports finger events as they happen; BeginFrame turns them into the frame's phases.
class TouchSource {
public:
    TouchSource() {
        m_Touches.reserve(10);
        m_Events.reserve(32);
    }

    int TouchCount() const { return static_cast<int>(m_Touches.size()); }
    const Touch& GetTouch(int index) const { return m_Touches[static_cast<std::size_t>(index)]; }

    // Device side: what happened to a finger since the last frame.
    void FingerDown(int fingerId, Vec2 position) { m_Events.push_back({fingerId, Kind::Down, position}); }
    void FingerMove(int fingerId, Vec2 position) { m_Events.push_back({fingerId, Kind::Move, position}); }
    void FingerUp(int fingerId, Vec2 position) { m_Events.push_back({fingerId, Kind::Up, position}); }
    void FingerCancel(int fingerId) { m_Events.push_back({fingerId, Kind::Cancel, {}}); }
    // The player was called away (focus lost, window or page hidden); counted so the game can pause.
    void NoteInterruption() { ++m_Interruptions; }
    int Interruptions() const { return m_Interruptions; }

    // Called once before the frame reads the touches.
    void BeginFrame();

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Event {
        int fingerId;
        Kind kind;
        Vec2 position;
    };
    Touch* Find(int fingerId);

    std::vector<Touch> m_Touches;
    std::vector<Event> m_Events;
    int m_Interruptions = 0;
};

} // namespace brimful
