#pragma once

#include "platform/input/InputScript.h"

namespace brimful {

class TouchSource;
class Camera;

// Plays a script into the touch source frame by frame, as a finger would: a stroke comes down at its
// first point and moves along its points, a press comes down and stays, then each lifts.
class ScriptPlayer {
public:
    ScriptPlayer(const InputScript& script, TouchSource& touches, const Camera& camera);
    // Before each frame of the given real length: the finger events of that frame.
    void BeforeFrame(float realSeconds);
    bool Finished() const { return m_Step >= m_Script.steps.size(); }

private:
    Vec2 Screen(Vec2 world) const;
    Vec2 AlongStroke(const InputScript::Step& step, float fraction) const;

    const InputScript& m_Script;
    TouchSource& m_Touches;
    const Camera& m_Camera;
    std::size_t m_Step = 0;
    float m_Time = 0;
    int m_Phase = 0; // 0 not begun, 1 finger down, 2 lift next frame
};

} // namespace brimful
