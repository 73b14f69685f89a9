#include "platform/input/InputRecorder.h"

#include <algorithm>
#include <cmath>

#include "platform/input/TouchSource.h"
#include "platform/render/Camera.h"

namespace brimful {

namespace {

// Whole milliseconds, rounded down: the replay's frame count for a step stays what was recorded.
double Milliseconds(double seconds) {
    return std::max(0.0, std::floor(seconds * 1000.0 + 1e-6) / 1000.0);
}

} // namespace

void InputRecorder::Observe(float frameSeconds, const TouchSource& touches, const Camera& camera) {
    const double now = m_Clock;
    m_Clock += std::max(0.0f, frameSeconds);
    if (m_Stopped) return;
    auto world = [&camera](const Touch& t) {
        const Vec3 w = camera.ScreenToWorld({t.position.x, t.position.y, 0});
        return Vec2{w.x, w.y};
    };
    if (m_Down) {
        const Touch* mine = nullptr;
        for (int i = 0; i < touches.TouchCount(); ++i)
            if (touches.GetTouch(i).fingerId == m_Finger) mine = &touches.GetTouch(i);
        if (mine == nullptr) {
            Up(now, m_Points.back());
        } else if (mine->phase == TouchPhase::Ended || mine->phase == TouchPhase::Cancelled) {
            Up(now, world(*mine));
        } else if (mine->phase == TouchPhase::Moved) {
            Move(now, world(*mine));
        }
        return;
    }
    // Touches are listed in the order their fingers came down: the first one that began is ours.
    for (int i = 0; i < touches.TouchCount(); ++i) {
        const Touch& t = touches.GetTouch(i);
        if (t.phase != TouchPhase::Began) continue;
        m_Finger = t.fingerId;
        Down(now, world(t));
        return;
    }
}

void InputRecorder::Down(double seconds, Vec2 world) {
    if (m_Stopped || m_Down) return;
    m_Down = true;
    m_DownSeconds = seconds;
    m_Points.clear();
    m_Points.push_back(world);
    m_Farthest = 0;
}

void InputRecorder::Move(double seconds, Vec2 world) {
    (void)seconds; // the replay draws a stroke at an even pace: only its shape and length count
    if (m_Stopped || !m_Down) return;
    m_Farthest = std::max(m_Farthest, Vec2::Distance(m_Points.front(), world));
    if (Vec2::Distance(m_Points.back(), world) >= kPointSpacing) m_Points.push_back(world);
}

void InputRecorder::Up(double seconds, Vec2 world) {
    if (m_Stopped || !m_Down) return;
    m_Down = false;
    m_Farthest = std::max(m_Farthest, Vec2::Distance(m_Points.front(), world));
    if (m_Points.size() > 1 && Vec2::Distance(m_Points.back(), world) < kPointSpacing)
        m_Points.back() = world;
    else
        m_Points.push_back(world);

    // The replay reaches the first step's down after its wait, and a later one a frame after the
    // previous lift plus its wait.
    const double gap = m_AnyStep ? m_DownSeconds - m_UpSeconds - kReplayFrameSeconds : m_DownSeconds;
    // A script's step lasts at most kMaxStepSeconds: a long pause becomes several waits.
    for (double left = Milliseconds(gap); left > 0; left = Milliseconds(left - kMaxStepSeconds))
        m_Steps.push_back({Step::Kind::Wait, {}, std::min(left, static_cast<double>(kMaxStepSeconds))});
    // The replay holds a step for its seconds plus the frame that puts the finger down.
    const double held = std::min(Milliseconds(seconds - m_DownSeconds - kReplayFrameSeconds),
                                 static_cast<double>(kMaxStepSeconds));
    if (m_Farthest > kStrokeDistance) {
        m_Steps.push_back({Step::Kind::Stroke, m_Points, held});
    } else {
        m_Steps.push_back({Step::Kind::Press, {m_Points.front()}, held});
    }
    m_UpSeconds = seconds;
    m_AnyStep = true;
    m_Points.clear();
}

void InputRecorder::Stop() {
    if (m_Stopped) return;
    if (m_Down) Up(m_Clock, m_Points.back());
    m_Stopped = true;
}

InputScript InputRecorder::Script() const {
    InputScript script;
    script.note = m_Note;
    for (const Step& s : m_Steps) {
        InputScript::Step step;
        step.kind = s.kind == Step::Kind::Stroke  ? InputScript::Step::Kind::Stroke
                    : s.kind == Step::Kind::Press ? InputScript::Step::Kind::Press
                                                  : InputScript::Step::Kind::Wait;
        step.points = s.points;
        step.seconds = static_cast<float>(s.seconds);
        script.steps.push_back(step);
    }
    return script;
}

} // namespace brimful
