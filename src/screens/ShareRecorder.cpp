#include "screens/ShareRecorder.h"

#include "core/EventsManager.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

namespace brimful {

void ShareRecorder::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.LevelNumberChange(), &ShareRecorder::OnLevelNumberChange);
    Listen(bus.LevelRestart(), &ShareRecorder::OnAttemptBegins);
    Listen(bus.InputBegan(), &ShareRecorder::OnInputBegan);
    Listen(bus.InputContinued(), &ShareRecorder::OnInputMoved);
    Listen(bus.InputStationary(), &ShareRecorder::OnInputMoved);
    Listen(bus.InputEnd(), &ShareRecorder::OnInputEnd);
    Listen(bus.LevelWon(), &ShareRecorder::OnLevelWon);
}

// The touch detector reports a frame's touch before this runs (it is enabled first), so a touch
// is timed at the start of its frame, as a script's player puts it down.
void ShareRecorder::OnFrame() {
    const GameTime& time = GetEngine().Time();
    if (time.TimeScale() > 0) m_Clock += time.UnscaledDeltaTime();
}

void ShareRecorder::OnLevelNumberChange(int levelNumber, bool) {
    m_LevelNumber = levelNumber;
    OnAttemptBegins();
}

void ShareRecorder::OnAttemptBegins() {
    m_Recorder = InputRecorder();
    m_Clock = 0;
    m_LastWin.reset();
}

Vec2 ShareRecorder::World(Vec3 screen) {
    const Vec3 world = GetScene().Get<Camera>().ScreenToWorld({screen.x, screen.y, 0});
    return {world.x, world.y};
}

void ShareRecorder::OnInputBegan(Vec3 screen) {
    m_Recorder.Down(m_Clock, World(screen));
}

void ShareRecorder::OnInputMoved(Vec3 screen) {
    m_Recorder.Move(m_Clock, World(screen));
}

void ShareRecorder::OnInputEnd(Vec3 screen) {
    m_Recorder.Up(m_Clock, World(screen));
}

void ShareRecorder::OnLevelWon(int, int) {
    if (m_LevelNumber < 1) return;
    m_Recorder.Stop();
    InputScript script = m_Recorder.Script();
    // A drawn line runs straight from where the finger came down to where it lifted: those two
    // points make the line, and the code stays short.
    for (InputScript::Step& step : script.steps)
        if (step.kind == InputScript::Step::Kind::Stroke && step.points.size() > 2)
            step.points = {step.points.front(), step.points.back()};
    m_LastWin = Win{m_LevelNumber, std::move(script)};
}

} // namespace brimful
