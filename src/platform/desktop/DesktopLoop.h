#pragma once

#include "platform/desktop/FramePacer.h"
#include "platform/desktop/SdlTouchInput.h"

namespace brimful {

class Engine;
class DesktopWindow;
class GlRenderer;
class InputRecorder;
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

private:
    bool PumpEvents(); // false once asked to quit

    Engine& m_Engine;
    TouchSource& m_Touches;
    DesktopWindow& m_Window;
    GlRenderer& m_Renderer;
    SdlTouchInput m_Input;
    FramePacer m_Pacer;
    InputRecorder* m_Recorder = nullptr;
};

} // namespace brimful
