#pragma once

#include <vector>

#include "platform/Vec.h"

namespace brimful {

class SceneNode;
class GameTime;
class TweenRunner;

enum class Ease { Default, Linear }; // Default is an ease-out quad
enum class LoopType { Restart, Yoyo };

// A sequence of tweens of node properties, played one after another. Made by the scene's
// TweenRunner, which advances it once per frame in game time (or real time when asked). A sequence
// that is kept after completion can be restarted; one that is not is recycled by the runner.
class TweenSequence {
public:
    TweenSequence& AppendScale(SceneNode& node, Vec3 to, float duration);
    TweenSequence& AppendPunchScale(SceneNode& node, Vec3 punch, float duration, int vibrato,
                                    float elasticity);
    TweenSequence& AppendLocalMove(SceneNode& node, Vec3 to, float duration);
    TweenSequence& AppendLocalMoveX(SceneNode& node, float to, float duration);
    // Applies to the tween appended last.
    TweenSequence& SetEase(Ease ease);
    // loops: -1 endless.
    TweenSequence& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenSequence& SetAutoKill(bool autoKill);
    TweenSequence& SetRealTime(bool realTime);

    void Play();
    void Pause();
    void Restart();
    void Kill();
    bool IsPlaying() const { return m_Playing && !m_Killed; }
    bool IsComplete() const { return m_Complete; }
    bool IsKilled() const { return m_Killed; }
    float Elapsed() const { return static_cast<float>(m_Elapsed); }
    float Duration() const;

    // Called by the runner.
    void Advance(float gameSeconds, float realSeconds);
    void Reset(); // back to an empty, paused sequence for reuse

private:
    friend class TweenRunner;
    enum class Property { Scale, PunchScale, LocalMove, LocalMoveX };
    struct Step {
        SceneNode* node = nullptr;
        Property property = Property::Scale;
        Vec3 to;
        Vec3 from;
        float duration = 0;
        int vibrato = 10;
        float elasticity = 1;
        Ease ease = Ease::Default;
        bool captured = false;
        double start = 0; // within one loop
    };
    TweenSequence& Append(SceneNode& node, Property property, Vec3 to, float duration);
    void Apply(double sequenceTime);
    void ApplyStep(const Step& step, double localTime);
    static void Capture(Step& step);
    double LoopTime(double elapsed) const;
    void Finish();

    std::vector<Step> m_Steps;
    int m_Loops = 1;
    LoopType m_LoopType = LoopType::Restart;
    bool m_AutoKill = true;
    bool m_RealTime = false;
    bool m_Playing = true;
    bool m_Complete = false;
    bool m_Killed = false;
    double m_Duration = 0;
    // Within the current loop. Kept in double so that a leg of d seconds run in float frame
    // lengths ends in the frame where the frames add up to d.
    double m_Elapsed = 0;
    int m_LoopIndex = 0;
    // Runner bookkeeping: whether the sequence is handed out, the clock it reads the frame number
    // from, and the frame in which it was made or restarted (that frame's time has already passed).
    bool m_InUse = false;
    const GameTime* m_Clock = nullptr;
    long m_HoldFrame = -1;
};

} // namespace brimful
