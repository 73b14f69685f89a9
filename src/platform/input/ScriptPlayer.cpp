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

Vec2 ScriptPlayer::AlongStroke(const InputScript::Step& step, float fraction) const {
    const auto& pts = step.points;
    if (pts.size() < 2 || fraction <= 0) return pts.empty() ? Vec2{} : pts.front();
    if (fraction >= 1) return pts.back();
    float total = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) total += Vec2::Distance(pts[i - 1], pts[i]);
    float target = total * fraction;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const float leg = Vec2::Distance(pts[i - 1], pts[i]);
        if (target <= leg && leg > 0) return pts[i - 1] + (pts[i] - pts[i - 1]) * (target / leg);
        target -= leg;
    }
    return pts.back();
}

void ScriptPlayer::BeforeFrame(float realSeconds) {
    while (m_Step < m_Script.steps.size()) {
        const InputScript::Step& step = m_Script.steps[m_Step];
        if (step.kind == InputScript::Step::Kind::Wait) {
            if (m_Time + 1e-6f >= step.seconds) {
                ++m_Step;
                m_Time = 0;
                continue; // the next step may begin this very frame
            }
            m_Time += realSeconds;
            return;
        }
        const Vec2 start = step.points.empty() ? Vec2{} : step.points.front();
        if (m_Phase == 0) {
            m_Touches.FingerDown(kFinger, Screen(start));
            m_Phase = 1;
            m_Time = 0;
            return;
        }
        if (m_Phase == 2) {
            const Vec2 end = step.kind == InputScript::Step::Kind::Stroke ? step.points.back() : start;
            m_Touches.FingerUp(kFinger, Screen(end));
            m_Phase = 0;
            m_Time = 0;
            ++m_Step;
            return;
        }
        m_Time += realSeconds;
        if (step.kind == InputScript::Step::Kind::Stroke) {
            const float fraction = step.seconds > 0 ? m_Time / step.seconds : 1.0f;
            m_Touches.FingerMove(kFinger, Screen(AlongStroke(step, fraction)));
        }
        if (m_Time + 1e-6f >= step.seconds) m_Phase = 2;
        return;
    }
}

} // namespace brimful
