#pragma once

#include "platform/input/InputScript.h"

namespace brimful {

class TouchSource;
class Camera;

// Plays a script into the touch source frame by frame, as a finger would: a stroke comes down at its
// first point and moves along its points, a press comes down and stays, then each lifts (or, when a
// cancel step follows, is cancelled by the platform instead). The finger never leaves the screen:
// points beyond its edges are held at the edge.
class ScriptPlayer {
public:
    ScriptPlayer(const InputScript& script, TouchSource& touches, const Camera& camera);
    // Before each frame of the given real length: the finger events of that frame.
    void BeforeFrame(float realSeconds);
    bool Finished() const { return m_Step >= m_Script.steps.size(); }
    // Steps not yet played to their end; a caller that stops early reports these as cut off.
    std::size_t StepsLeft() const { return Finished() ? 0 : m_Script.steps.size() - m_Step; }
    // The frames of the given length it takes to play the whole script: the touch of each stroke
    // and press takes a frame to come down and one to lift besides its seconds.
    static long FramesToPlay(const InputScript& script, const Camera& camera, float frameSeconds);

private:
    Vec2 Screen(Vec2 world) const;
    // The point held inside the part of the world the camera shows.
    Vec2 Reachable(Vec2 world) const;
    Vec2 AlongStroke(const InputScript::Step& step, float fraction) const;
    bool CancelledNext() const;

    const InputScript& m_Script;
    TouchSource& m_Touches;
    const Camera& m_Camera;
    std::size_t m_Step = 0;
    float m_Time = 0;
    int m_Phase = 0; // 0 not begun, 1 finger down, 2 lift next frame
};

} // namespace brimful
