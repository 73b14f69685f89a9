/*
 * Plays a script as the touches of a single finger, a frame at a time. BeforeFrame keeps the
 * current step, the time spent in it and a phase: 0 before the touch, 1 while it lasts, 2 when it
 * is due to end. World points are clamped to the view before they become screen positions.
 * FramesToPlay runs the same player on its own touch source, so its count follows the real timing.
 */
#include "platform/input/ScriptPlayer.h"

#include "platform/input/TouchSource.h"
#include "platform/render/Camera.h"

namespace brimful {

namespace {
constexpr int kFinger = 0;
}

ScriptPlayer::ScriptPlayer(const InputScript& script, TouchSource& touches, const Camera& camera)
    : m_Script(script), m_Touches(touches), m_Camera(camera) {}

Vec2 ScriptPlayer::Screen(Vec2 world) const {
    const Vec3 s = m_Camera.WorldToScreen({world.x, world.y, 0});
    return {s.x, s.y};
}

Vec2 ScriptPlayer::Reachable(Vec2 world) const {
    // A finger cannot touch beyond the screen.
    return m_Camera.ClampToView(world);
}

bool ScriptPlayer::CancelledNext() const {
    return m_Step + 1 < m_Script.steps.size() &&
           m_Script.steps[m_Step + 1].kind == InputScript::Step::Kind::Cancel;
}

long ScriptPlayer::FramesToPlay(const InputScript& script, const Camera& camera, float frameSeconds) {
    TouchSource touches;
    ScriptPlayer player(script, touches, camera);
    long frames = 0;
    while (!player.Finished()) {
        player.BeforeFrame(frameSeconds);
        touches.BeginFrame();
        ++frames;
    }
    return frames;
}

// Goes by length rather than point count, so the finger keeps an even speed. With legs of 3 and 1,
// fraction 0.875 gives a target of 3.5: past the first leg and halfway along the second.
Vec2 ScriptPlayer::AlongStroke(const InputScript::Step& step, float fraction) const {
    const auto& raw = step.points;
    if (raw.empty()) return Reachable({});
    const auto at = [&](std::size_t i) { return Reachable(raw[i]); };
    if (raw.size() < 2 || fraction <= 0) return at(0);
    if (fraction >= 1) return at(raw.size() - 1);
    float total = 0;
    for (std::size_t i = 1; i < raw.size(); ++i) total += Vec2::Distance(at(i - 1), at(i));
    float target = total * fraction;
    for (std::size_t i = 1; i < raw.size(); ++i) {
        const Vec2 from = at(i - 1), to = at(i);
        const float leg = Vec2::Distance(from, to);
        // Clamping can make neighbouring points coincide; the test for a positive leg avoids
        // dividing zero by zero.
        if (target <= leg && leg > 0) return from + (to - from) * (target / leg);
        target -= leg;
    }
    return at(raw.size() - 1);
}

void ScriptPlayer::BeforeFrame(float realSeconds) {
    while (m_Step < m_Script.steps.size()) {
        const InputScript::Step& step = m_Script.steps[m_Step];
        if (step.kind == InputScript::Step::Kind::Cancel) {
            ++m_Step; // a cancel with no touch before it has nothing to cancel
            continue;
        }
        if (step.kind == InputScript::Step::Kind::Wait) {
            // The small tolerance absorbs rounding in the summed frame times. Time is tested
            // before it is added, so a 0.2 s wait at 0.1 s frames takes two frames and a zero wait
            // takes none.
            if (m_Time + 1e-6f >= step.seconds) {
                ++m_Step;
                m_Time = 0;
                continue; // the next step may begin this very frame
            }
            m_Time += realSeconds;
            return;
        }
        const Vec2 start = Reachable(step.points.empty() ? Vec2{} : step.points.front());
        if (m_Phase == 0) {
            m_Touches.FingerDown(kFinger, Screen(start));
            m_Phase = 1;
            m_Time = 0;
            return;
        }
        if (m_Phase == 2) {
            const Vec2 end = step.kind == InputScript::Step::Kind::Stroke && !step.points.empty()
                                 ? Reachable(step.points.back())
                                 : start;
            // A cancel replaces the lift, and the step index then moves on twice, past the touch
            // and its cancel.
            if (CancelledNext()) {
                m_Touches.FingerCancel(kFinger);
                ++m_Step; // the cancel step is played with this one
            } else {
                m_Touches.FingerUp(kFinger, Screen(end));
            }
            m_Phase = 0;
            m_Time = 0;
            ++m_Step;
            return;
        }
        m_Time += realSeconds;
        if (step.kind == InputScript::Step::Kind::Stroke) {
            // A stroke without duration goes straight to its end instead of dividing by zero.
            const float fraction = step.seconds > 0 ? m_Time / step.seconds : 1.0f;
            m_Touches.FingerMove(kFinger, Screen(AlongStroke(step, fraction)));
        }
        // The touch ends on the next call, so the last move gets a frame of its own before the
        // lift.
        if (m_Time + 1e-6f >= step.seconds) m_Phase = 2;
        return;
    }
}

} // namespace brimful
