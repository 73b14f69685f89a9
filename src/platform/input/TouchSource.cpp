/*
 * Turns queued finger events into one phase per touch and frame. The device calls only append to
 * the queue; BeginFrame reads it in order, updates the touch list and leaves queued what does not
 * fit this frame. A touch that ended or was cancelled stays readable for one frame and is removed
 * at the start of the next.
 */
#include "platform/input/TouchSource.h"

#include <algorithm>

namespace brimful {

Touch* TouchSource::Find(int fingerId) {
    for (Touch& t : m_Touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void TouchSource::BeginFrame() {
    m_Touches.erase(std::remove_if(m_Touches.begin(), m_Touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended ||
                                              t.phase == TouchPhase::Cancelled;
                                   }),
                    m_Touches.end());
    for (Touch& t : m_Touches) t.phase = TouchPhase::Stationary;

    std::size_t used = 0;
    for (; used < m_Events.size(); ++used) {
        const Event& e = m_Events[used];
        Touch* touch = Find(e.fingerId);
        // A finger that came down this frame is reported as began first, and one that lifted this frame
        // as ended; what it does after that waits for the next frame.
        const bool beganNow = touch != nullptr && touch->phase == TouchPhase::Began;
        const bool endedNow =
            touch != nullptr && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Cancelled);
        // Stopping instead of skipping also holds back later events of other fingers, which keeps
        // the order. Down, Move, Up queued together give Began at the moved point, then Ended in
        // the next frame.
        if (endedNow || (beganNow && (e.kind == Kind::Up || e.kind == Kind::Cancel))) break;
        if (e.kind == Kind::Down) {
            // A second Down for a finger already on the screen changes nothing.
            if (touch == nullptr) m_Touches.push_back({e.fingerId, TouchPhase::Began, e.position});
            continue;
        }
        if (touch == nullptr) continue;
        if (e.kind == Kind::Move) {
            if (touch->position == e.position) continue;
            touch->position = e.position;
            if (touch->phase != TouchPhase::Began) touch->phase = TouchPhase::Moved;
            continue;
        }
        if (e.kind == Kind::Up) {
            touch->position = e.position;
            touch->phase = TouchPhase::Ended;
        } else {
            // A cancel event carries no real position, so the touch keeps its last one.
            touch->phase = TouchPhase::Cancelled;
        }
    }
    m_Events.erase(m_Events.begin(), m_Events.begin() + static_cast<std::ptrdiff_t>(used));
}

} // namespace brimful
