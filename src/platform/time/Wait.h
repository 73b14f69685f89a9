#pragma once

namespace brimful {

// What a timed routine waits for before its next step.
struct Wait {
    enum class Kind { Done, GameSeconds, RealSeconds, Frames };
    Kind kind = Kind::Done;
    float amount = 0;

    static constexpr Wait Done() { return {}; }
    static constexpr Wait GameSeconds(float s) { return {Kind::GameSeconds, s}; }
    static constexpr Wait RealSeconds(float s) { return {Kind::RealSeconds, s}; }
    static constexpr Wait Frames(int n = 1) { return {Kind::Frames, static_cast<float>(n)}; }
};

// A wait of fixed length, made once and reused.
class WaitForSeconds {
public:
    explicit WaitForSeconds(float seconds = 0) : m_Seconds(seconds) {}
    float Seconds() const { return m_Seconds; }
    operator Wait() const { return Wait::GameSeconds(m_Seconds); } // NOLINT
private:
    float m_Seconds;
};

class WaitForSecondsRealtime {
public:
    explicit WaitForSecondsRealtime(float seconds = 0) : m_Seconds(seconds) {}
    float Seconds() const { return m_Seconds; }
    operator Wait() const { return Wait::RealSeconds(m_Seconds); } // NOLINT
private:
    float m_Seconds;
};

} // namespace brimful
