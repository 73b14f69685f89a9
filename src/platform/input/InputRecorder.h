#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Vec.h"
#include "platform/input/InputScript.h"

namespace brimful {

class Camera;
class TouchSource;

// Records what the first finger does during a play, in world coordinates with its timing, and
// gives it as an input script (strokes, presses and waits) that the simulator replays. A finger
// that went farther than kStrokeDistance from where it came down drew a stroke; otherwise it was a
// press (a tap, or a hold that fires). Times are kept so the replay, which spends one frame
// putting the finger down and one lifting it, puts each step at the frame it happened in.
class InputRecorder {
public:
    static constexpr float kStrokeDistance = 0.4f;
    static constexpr float kReplayFrameSeconds = 1.0f / 60.0f;
    static constexpr float kPointSpacing = 0.05f;    // closer points of a stroke add nothing to its shape
    static constexpr float kMaxStepSeconds = 600.0f; // the longest step a script may hold

    void SetNote(std::string note) { m_Note = std::move(note); }

    // One frame of play: the touches as the frame saw them, the camera that placed them (its
    // screen is the playfield) and the frame's real length. Call after the frame.
    void Observe(float frameSeconds, const TouchSource& touches, const Camera& camera);

    // The finger at a world point, at seconds since the recording began.
    void Down(double seconds, Vec2 world);
    void Move(double seconds, Vec2 world);
    void Up(double seconds, Vec2 world);

    // Ends the recording; a finger still down is lifted where it is. Later input is ignored.
    void Stop();
    bool IsRecording() const { return !m_Stopped; }
    bool IsFingerDown() const { return m_Down; }
    std::size_t StepCount() const { return m_Steps.size(); }

    // What was recorded; the game keeps it in a file with the level it was played on.
    InputScript Script() const;

private:
    struct Step {
        enum class Kind { Stroke, Press, Wait };
        Kind kind = Kind::Wait;
        std::vector<Vec2> points;
        double seconds = 0;
    };

    std::vector<Step> m_Steps;
    std::vector<Vec2> m_Points; // of the finger that is down
    double m_DownSeconds = 0;
    double m_UpSeconds = 0; // when the previous step ended
    double m_Clock = 0;     // Observe's time: the start of the frame being observed
    float m_Farthest = 0;
    int m_Finger = -1;
    bool m_Down = false;
    bool m_AnyStep = false;
    bool m_Stopped = false;
    std::string m_Note = "Recorded with brimful --record.";
};

} // namespace brimful
