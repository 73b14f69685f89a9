#pragma once

#include <optional>

#include "platform/Vec.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Component.h"

namespace brimful {

// Records the player's attempt at a level as a script, for the share code of its win: every touch
// of the playfield (a touch that began on the interface is not the play's) from the moment the
// level is set up (switched to or restarted), timed by the real seconds of the frames that played,
// so a pause (time standing still) leaves no gap.
class ShareRecorder : public Component {
    BRIMFUL_COMPONENT(ShareRecorder)
public:
    struct Win {
        int level = 0; // its place in the levels' order: the number of its level file
        InputScript script;
    };

    // The last win's script; nothing before the first win of this attempt.
    const std::optional<Win>& LastWin() const { return m_LastWin; }

protected:
    void OnEnabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnLevelNumberChange(int levelNumber, bool isReplay);
    void OnAttemptBegins();
    void OnInputBegan(Vec3 screen);
    void OnInputMoved(Vec3 screen);
    void OnInputEnd(Vec3 screen);
    void OnLevelWon(int score, int stars);
    Vec2 World(Vec3 screen);

    InputRecorder m_Recorder;
    double m_Clock = 0; // real seconds of play since the attempt began
    int m_LevelNumber = 0;
    std::optional<Win> m_LastWin;
};

} // namespace brimful
