#pragma once

#include <string_view>
#include <vector>

#include "app/common/GameRuntime.h"
#include "app/common/PlayOutcome.h"
#include "platform/scene/Subscriptions.h"

namespace brimful {

class Level;
class LostUIPanel;
class UiButton;
class WinUIPanel;
struct InputScript;

// Plays the real game through a runtime as a scripted player would: boots to the game scene, plays
// scripts through the touch source, presses buttons where they are on screen, and watches the bus
// for the outcome. The simulator, the desktop's screenshots and tests share it.
class PlaySession {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    static constexpr long kMaxBootFrames = 600;
    static constexpr float kSettleSeconds = 120.0f;  // after the script: time for the level to be decided
    static constexpr float kMostPanelSeconds = 5.0f; // after the decision: time for its panel to show
    static constexpr long kMaxScriptFrames = 60L * 60 * 60; // an hour of play: longer scripts are cut off

    explicit PlaySession(GameRuntime& runtime) : m_Runtime(runtime) {}

    // Runs the boot scene until the game scene is current; `level` (when > 0) is stored as the level
    // to play before the game scene's first frame. False when the game scene never came.
    bool Boot(int level);

    // A scripted run plays with every piece introduction already seen, so no card takes a stroke a
    // stored solution draws; call before Boot to meet the cards as a player who has played every
    // level before the one booted: theirs are seen, the booted level's new kinds and later ones show.
    void ShowPieceIntros() { m_ShowsPieceIntros = true; }
    // A scripted run plays with level 1 already started, so the first run's title takes no stroke;
    // call before Boot to meet it as a new player does.
    void ShowTitle() { m_ShowsTitle = true; }

    // Before the game scene's first frame: the stored level it will show, and the number the
    // outcome reports.
    void ChooseLevel(int level);

    void Frame();

    // Plays the script to its last step, then lets the level settle until it is decided or the
    // settle time has passed. A script still unfinished after `maxScriptFrames` is cut off there,
    // and the outcome says so.
    void Play(const InputScript& script, long maxScriptFrames = kMaxScriptFrames);

    // Game seconds since the script began.
    float PlayedSeconds() const;

    // A result panel has begun to show (its fade-in is under way).
    bool ResultPanelShows() const;

    // Lifts every finger still down where it is.
    void LiftFingers();

    // Presses the first active button that calls the given operation (and, with `only`, nothing
    // else), like a finger would.
    bool Tap(std::string_view operation, bool only = false);

    // Presses the button at its centre; false, with no touch, when it is still faded out, clipped
    // away or covered there.
    bool TapButton(UiButton& button);

    // A designer's view of the play on standard error: where the balls are and how full the cups are.
    void Trace() const;

    using Outcome = PlayOutcome;
    Outcome GetOutcome() const;
    bool Decided() const { return m_Decided; }
    // Whether the last script played was cut off by the frame limit before its last step.
    bool ScriptCutOff() const { return m_CutOff; }
    bool Won() const { return m_Won; }
    Level* CurrentLevel() const { return m_Level; }
    // The shown level's place (from 1) in the levels manager's configured play order: the number
    // of its level file and solutions, whatever stored number chose it. 0 before a level is shown.
    int ShownLevelNumber() const;
    int LevelChanges() const { return m_LevelChanges; }
    void SetLevelNumber(int n) { m_LevelNumber = n; }
    GameRuntime& Runtime() { return m_Runtime; }

private:
    static void MarkPieceIntrosSeen();
    // Marks seen the kinds of piece of the levels before the given place (from 1) in the play order.
    static void MarkPieceIntrosSeenBefore(const std::vector<Level*>& playOrder, int level);
    void Attach();
    void OnWon(int score, int stars);
    void OnLost();
    void OnChange(Level& level);

    GameRuntime& m_Runtime;
    Level* m_Level = nullptr;
    std::vector<Level*> m_PlayOrder;
    bool m_Decided = false, m_Won = false, m_CutOff = false;
    long m_FrameLimit = 0;
    int m_Score = 0, m_Stars = 0, m_LevelNumber = 0, m_LevelChanges = 0;
    long m_Frames = 0, m_StartFrame = 0;
    float m_StartTime = 0;
    float m_InputEndSeconds = -1; // game seconds from the start to the script's last step
    float m_PanelSeconds = -1;    // game seconds from the start to the result panel's showing
    const WinUIPanel* m_WinPanel = nullptr;
    const LostUIPanel* m_LostPanel = nullptr;
    bool m_ShowsPieceIntros = false;
    bool m_ShowsTitle = false;
    Subscriptions m_BusSubscriptions; // the session's handlers leave the bus with the session
};

} // namespace brimful
