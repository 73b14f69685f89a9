#pragma once

namespace brimful {

// The platform's clocks. Game time runs at the global time scale; real time does not.
class GameTime {
public:
    static constexpr float kDefaultFixedStep = 1.0f / 60.0f;
    static constexpr float kMaxFrameLength = 0.1f; // a stalled frame never dumps seconds into physics

    // Starts a frame of the given real length; returns the scaled (game) length.
    float BeginFrame(float realSeconds) {
        if (!(realSeconds >= 0)) realSeconds = 0; // negative or not a number
        if (realSeconds > kMaxFrameLength) realSeconds = kMaxFrameLength;
        m_UnscaledDelta = realSeconds;
        m_Delta = realSeconds * m_TimeScale;
        m_RealTime += realSeconds;
        m_Time += m_Delta;
        ++m_FrameCount;
        return m_Delta;
    }

    float Time() const { return static_cast<float>(m_Time); }         // game seconds since start
    float DeltaTime() const { return m_Delta; }                       // this frame's game length
    float RealTime() const { return static_cast<float>(m_RealTime); } // real seconds since start
    // The clocks at full precision: summed in double so waits stay exact after hours of play.
    double PreciseTime() const { return m_Time; }
    double PreciseRealTime() const { return m_RealTime; }
    float UnscaledDeltaTime() const { return m_UnscaledDelta; }
    float FixedDeltaTime() const { return m_FixedStep; } // game seconds per physics step
    void SetFixedDeltaTime(float seconds) { m_FixedStep = seconds > 0 ? seconds : kDefaultFixedStep; }
    float TimeScale() const { return m_TimeScale; }
    void SetTimeScale(float scale) { m_TimeScale = scale < 0 ? 0 : scale; }
    int TargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }
    long FrameCount() const { return m_FrameCount; }

private:
    double m_Time = 0, m_RealTime = 0;
    float m_Delta = 0, m_UnscaledDelta = 0;
    float m_FixedStep = kDefaultFixedStep;
    float m_TimeScale = 1;
    int m_TargetFrameRate = 60;
    long m_FrameCount = 0;
};

} // namespace brimful
