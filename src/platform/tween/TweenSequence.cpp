#include "platform/tween/TweenSequence.h"

#include <cmath>

#include "platform/scene/SceneNode.h"
#include "platform/time/GameTime.h"

namespace brimful {

namespace {
// Times this close to a boundary count as on it, so float frame lengths never leave a leg a hair short.
constexpr double kTimeEpsilon = 1e-6;
constexpr double kTwoPi = 6.283185307179586;

double Eased(Ease ease, double p) {
    switch (ease) {
    case Ease::Linear:
        return p;
    case Ease::Default:
        break;
    }
    return p * (2.0 - p); // ease-out quad
}

float Lerp(float from, float to, double e) {
    return static_cast<float>(from + (to - from) * e);
}

Vec3 Lerp(Vec3 from, Vec3 to, double e) {
    return {Lerp(from.x, to.x, e), Lerp(from.y, to.y, e), Lerp(from.z, to.z, e)};
}
} // namespace

TweenSequence& TweenSequence::Append(SceneNode& node, Property property, Vec3 to, float duration) {
    Step step;
    step.node = &node;
    step.property = property;
    step.to = to;
    step.duration = duration > 0 ? duration : 0;
    step.start = m_Duration;
    m_Steps.push_back(step);
    m_Duration += step.duration;
    return *this;
}

TweenSequence& TweenSequence::AppendScale(SceneNode& node, Vec3 to, float duration) {
    return Append(node, Property::Scale, to, duration);
}

TweenSequence& TweenSequence::AppendPunchScale(SceneNode& node, Vec3 punch, float duration, int vibrato,
                                               float elasticity) {
    Append(node, Property::PunchScale, punch, duration);
    m_Steps.back().vibrato = vibrato;
    m_Steps.back().elasticity = elasticity;
    return *this;
}

TweenSequence& TweenSequence::AppendLocalMove(SceneNode& node, Vec3 to, float duration) {
    return Append(node, Property::LocalMove, to, duration);
}

TweenSequence& TweenSequence::AppendLocalMoveX(SceneNode& node, float to, float duration) {
    return Append(node, Property::LocalMoveX, {to, 0, 0}, duration);
}

TweenSequence& TweenSequence::SetEase(Ease ease) {
    if (!m_Steps.empty()) m_Steps.back().ease = ease;
    return *this;
}

TweenSequence& TweenSequence::SetLoops(int loops, LoopType type) {
    m_Loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    m_LoopType = type;
    return *this;
}

TweenSequence& TweenSequence::SetAutoKill(bool autoKill) {
    m_AutoKill = autoKill;
    return *this;
}

TweenSequence& TweenSequence::SetRealTime(bool realTime) {
    m_RealTime = realTime;
    return *this;
}

void TweenSequence::Play() {
    if (m_Killed || m_Complete) return;
    m_Playing = true;
}

void TweenSequence::Pause() {
    m_Playing = false;
}

void TweenSequence::Restart() {
    if (m_Killed) return;
    m_Elapsed = 0;
    m_LoopIndex = 0;
    m_Complete = false;
    m_Playing = true;
    Apply(0);
    // The restart happens at this frame's time, so this frame's length is not played.
    if (m_Clock != nullptr) m_HoldFrame = m_Clock->FrameCount();
}

void TweenSequence::Kill() {
    m_Killed = true;
    m_Playing = false;
}

float TweenSequence::Duration() const {
    return static_cast<float>(m_Duration);
}

void TweenSequence::Advance(float gameSeconds, float realSeconds) {
    if (!m_Playing || m_Killed || m_Complete) return;
    const double dt = std::fmax(0.0f, m_RealTime ? realSeconds : gameSeconds);

    if (m_Duration <= kTimeEpsilon) {
        // Nothing to travel through: every step sits at its target. Endless loops stay here.
        Apply(m_Duration);
        if (m_Loops >= 0) Finish();
        return;
    }

    m_Elapsed += dt;
    if (m_Loops < 0 && m_Elapsed > 4 * m_Duration) {
        // Skip whole forward-and-back pairs at once; the pose only depends on the remainder.
        m_Elapsed -= 2 * m_Duration * (std::floor(m_Elapsed / (2 * m_Duration)) - 1);
    }
    while (m_Elapsed + kTimeEpsilon >= m_Duration) {
        Apply(LoopTime(m_Duration));
        const bool last = m_Loops >= 0 && m_LoopIndex + 1 >= m_Loops;
        if (last) {
            m_Elapsed = m_Duration;
            Finish();
            return;
        }
        m_Elapsed -= m_Duration;
        if (m_Elapsed < kTimeEpsilon) m_Elapsed = 0;
        // Endless loops only need the parity (yoyo direction).
        m_LoopIndex = m_Loops < 0 ? (m_LoopIndex + 1) % 2 : m_LoopIndex + 1;
    }
    Apply(LoopTime(m_Elapsed));
}

void TweenSequence::Reset() {
    m_Steps.clear(); // keeps the capacity, so a reused sequence appends without allocating
    m_Loops = 1;
    m_LoopType = LoopType::Restart;
    m_AutoKill = true;
    m_RealTime = false;
    m_Playing = false;
    m_Complete = false;
    m_Killed = false;
    m_Duration = 0;
    m_Elapsed = 0;
    m_LoopIndex = 0;
    m_InUse = false;
    m_HoldFrame = -1;
}

void TweenSequence::Finish() {
    m_Complete = true;
    m_Playing = false;
}

double TweenSequence::LoopTime(double elapsed) const {
    const bool backward = m_LoopType == LoopType::Yoyo && m_LoopIndex % 2 == 1;
    return backward ? m_Duration - elapsed : elapsed;
}

void TweenSequence::Apply(double sequenceTime) {
    // Steps still ahead go back to their start, latest first, so that earlier steps on the same
    // node decide the pose; then the steps reached so far play in order.
    for (std::size_t i = m_Steps.size(); i-- > 0;) {
        const Step& step = m_Steps[i];
        if (step.captured && sequenceTime - step.start <= -kTimeEpsilon) ApplyStep(step, -1);
    }
    for (Step& step : m_Steps) {
        const double local = sequenceTime - step.start;
        if (local <= -kTimeEpsilon) continue;
        if (!step.captured) Capture(step);
        ApplyStep(step, local);
    }
}

void TweenSequence::Capture(Step& step) {
    switch (step.property) {
    case Property::Scale:
    case Property::PunchScale:
        step.from = step.node->LocalScale();
        break;
    case Property::LocalMove:
        step.from = step.node->LocalPosition();
        break;
    case Property::LocalMoveX:
        step.from = {step.node->LocalPosition().x, 0, 0};
        break;
    }
    step.captured = true;
}

void TweenSequence::ApplyStep(const Step& step, double localTime) {
    double p = 0;
    if (localTime + kTimeEpsilon >= step.duration) {
        p = 1;
    } else if (localTime > 0) {
        p = localTime / step.duration;
    }
    SceneNode& node = *step.node;
    switch (step.property) {
    case Property::Scale:
        node.SetLocalScale(p >= 1 ? step.to : Lerp(step.from, step.to, Eased(step.ease, p)));
        break;
    case Property::LocalMove:
        node.SetLocalPosition(p >= 1 ? step.to : Lerp(step.from, step.to, Eased(step.ease, p)));
        break;
    case Property::LocalMoveX: {
        Vec3 position = node.LocalPosition();
        position.x = p >= 1 ? step.to.x : Lerp(step.from.x, step.to.x, Eased(step.ease, p));
        node.SetLocalPosition(position);
        break;
    }
    case Property::PunchScale: {
        if (p >= 1) {
            node.SetLocalScale(step.from);
            break;
        }
        // Oscillates `vibrato` times per second (at least once) with an amplitude falling linearly
        // to nothing; the swings to the far side are scaled by the elasticity. Per second rather
        // than per punch so a short punch stays well below the frame rate.
        const double oscillations = std::fmax(1.0, static_cast<double>(step.vibrato) * step.duration);
        double swing = std::sin(kTwoPi * oscillations * p);
        if (swing < 0) swing *= step.elasticity;
        const double amount = (1.0 - p) * swing;
        node.SetLocalScale(step.from + Vec3{static_cast<float>(step.to.x * amount),
                                            static_cast<float>(step.to.y * amount),
                                            static_cast<float>(step.to.z * amount)});
        break;
    }
    }
}

} // namespace brimful
