#pragma once

#include "platform/desktop/FramePacer.h"
#include "platform/desktop/SdlTouchInput.h"

namespace brimful {

class Engine;
class DesktopWindow;
class GlRenderer;
class InputRecorder;
class ScriptPlayer;
class TouchSource;

// The desktop frame loop: window events and input, one engine frame at the real frame length,
// the render and the swap, paced to the game's target frame rate. Escape quits, F11 switches
// full screen.
class DesktopLoop {
public:
    DesktopLoop(Engine& engine, TouchSource& touches, DesktopWindow& window, GlRenderer& renderer);

    // Runs until the window is closed or Escape is pressed.
    void Run();
    // Hands every frame's touches to the recorder, with the camera that read them.
    void SetRecorder(InputRecorder* recorder) { m_Recorder = recorder; }
    // Plays a script instead of the player's touches, a fixed 1/60 s frame at a time (as the
    // simulator plays it, so the play is the same), paced in real time, until it is taken away
    // (null); the player's touches count again from then.
    void SetScriptPlayer(ScriptPlayer* player) { m_Player = player; }

private:
    bool PumpEvents(); // false once asked to quit

    Engine& m_Engine;
    TouchSource& m_Touches;
    DesktopWindow& m_Window;
    GlRenderer& m_Renderer;
    SdlTouchInput m_Input;
    FramePacer m_Pacer;
    InputRecorder* m_Recorder = nullptr;
    ScriptPlayer* m_Player = nullptr;
};

} // namespace brimful
