#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/GameRuntime.h"
#include "app/common/PlayOutcome.h"
#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "pieces/Cup.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/physics/Body2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Subscriptions.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "screens/LostUIPanel.h"
#include "screens/PieceIntroUI.h"
#include "screens/WinUIPanel.h"

namespace brimful {

// Plays the real game through a runtime as a scripted player would: boots to the game scene, plays
// scripts through the touch source, presses buttons where they are on screen, and watches the bus
// for the outcome. The simulator, the desktop's screenshots and tests share it.
class PlaySession {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    static constexpr long kMaxBootFrames = 600;
    static constexpr float kSettleSeconds = 120.0f;  // after the script: time for the level to be decided
    static constexpr float kMostPanelSeconds = 5.0f; // after the decision: time for its panel to show

    explicit PlaySession(GameRuntime& runtime) : m_Runtime(runtime) {}

    // Runs the boot scene until the game scene is current; `level` (when > 0) is stored as the level
    // to play before the game scene's first frame.
    bool Boot(int level) {
        m_Runtime.StartAtBoot();
        for (long i = 0; i < kMaxBootFrames; ++i) {
            Scene* scene = m_Runtime.GetEngine().CurrentScene();
            if (scene && scene->FindComponent<LevelsManager>() != nullptr) {
                if (level > 0) m_Runtime.Store().SetInt("CurrentLevel", level);
                if (!m_ShowsPieceIntros) MarkPieceIntrosSeen();
                Attach();
                return true;
            }
            Frame();
        }
        return false;
    }

    // A scripted run plays with every piece introduction already seen, so no card takes a stroke a
    // stored solution draws; call before Boot to meet the cards as a new player does.
    void ShowPieceIntros() { m_ShowsPieceIntros = true; }

    // Before the game scene's first frame: the stored level it will show, and the number the
    // outcome reports.
    void ChooseLevel(int level) {
        m_Runtime.Store().SetInt("CurrentLevel", level);
        m_LevelNumber = level;
    }

    void Frame() {
        m_Runtime.Frame(kFrameSeconds);
        ++m_Frames;
    }

    static constexpr long kMaxScriptFrames = 60L * 60 * 60; // an hour of play: longer scripts are cut off

    // Plays the script to its last step, then lets the level settle until it is decided or the
    // settle time has passed. A script still unfinished after `maxScriptFrames` is cut off there,
    // and the outcome says so.
    void Play(const InputScript& script, long maxScriptFrames = kMaxScriptFrames) {
        m_Decided = false;
        m_CutOff = false;
        m_FrameLimit = maxScriptFrames;
        Scene& scene = *m_Runtime.GetEngine().CurrentScene();
        ScriptPlayer player(script, m_Runtime.Touches(), scene.Get<Camera>());
        m_StartTime = m_Runtime.GetEngine().Time().Time();
        m_StartFrame = m_Frames;
        m_InputEndSeconds = m_PanelSeconds = -1;
        const bool trace = std::getenv("BRIMFUL_TRACE") != nullptr;
        auto step = [&] {
            player.BeforeFrame(kFrameSeconds);
            Frame();
            if (m_InputEndSeconds < 0 && player.Finished()) m_InputEndSeconds = PlayedSeconds();
            if (m_PanelSeconds < 0 && ResultPanelShows()) m_PanelSeconds = PlayedSeconds();
            if (trace && (m_Frames - m_StartFrame) % 30 == 0) Trace();
        };
        while (!m_Decided && !player.Finished() && m_Frames - m_StartFrame < maxScriptFrames) step();
        m_CutOff = !m_Decided && !player.Finished();
        if (m_CutOff) LiftFingers(); // nothing more of the script plays, a held press included
        // The settle time runs from the script's last step, however long its steps took to play.
        const long settleEnd = m_Frames + static_cast<long>(kSettleSeconds / kFrameSeconds);
        while (!m_Decided && m_Frames < settleEnd) step();
        const long panelEnd = m_Frames + static_cast<long>(kMostPanelSeconds / kFrameSeconds);
        while (m_Decided && m_PanelSeconds < 0 && m_Frames < panelEnd) step();
    }

    // Game seconds since the script began.
    float PlayedSeconds() const { return m_Runtime.GetEngine().Time().Time() - m_StartTime; }

    // A result panel has begun to show (its fade-in is under way).
    bool ResultPanelShows() const {
        if (m_WinPanel && m_WinPanel->CoversScreen()) return true;
        return m_LostPanel && m_LostPanel->m_Panel->ActiveSelf() && m_LostPanel->m_OpacityGroup->Alpha() > 0;
    }

    // Lifts every finger still down where it is.
    void LiftFingers() {
        TouchSource& touches = m_Runtime.Touches();
        for (int i = 0; i < touches.TouchCount(); ++i)
            touches.FingerUp(touches.GetTouch(i).fingerId, touches.GetTouch(i).position);
    }

    // Presses the first active button that calls the given operation (and, with `only`, nothing
    // else), like a finger would.
    bool Tap(std::string_view operation, bool only = false) {
        Scene& scene = *m_Runtime.GetEngine().CurrentScene();
        std::vector<UiButton*> buttons;
        scene.FindComponents(buttons);
        for (UiButton* button : buttons) {
            if (!button->IsActiveAndEnabled()) continue;
            const auto& entries = button->m_OnClick.Entries();
            if (only && entries.size() != 1) continue;
            for (const auto& entry : entries)
                if (entry.operation == operation) return TapButton(*button);
        }
        return false;
    }

    // Presses the button at its centre; false, with no touch, when it is still faded out, clipped
    // away or covered there.
    bool TapButton(UiButton& button) {
        Scene& scene = *m_Runtime.GetEngine().CurrentScene();
        Vec2 min, size;
        scene.Get<UiCanvas>().ScreenRect(button, min, size);
        const Vec2 centre{min.x + size.x * 0.5f, min.y + size.y * 0.5f};
        std::vector<UiElement*> under;
        scene.Get<UiCanvas>().Raycast(centre, under);
        if (std::find(under.begin(), under.end(), &button) == under.end()) return false;
        m_Runtime.Touches().FingerDown(0, centre);
        Frame();
        m_Runtime.Touches().FingerUp(0, centre);
        Frame();
        Frame();
        return true;
    }

    // A designer's view of the play: where the balls are and how full the cups are.
    void Trace() const {
        std::fprintf(stderr, "t=%.2f", m_Runtime.GetEngine().Time().Time() - m_StartTime);
        if (m_Level)
            for (const Cup* cup : m_Level->Cups())
                std::fprintf(stderr, " cup=%d/%d", cup->BallsInBasket(), cup->BallsToWin());
        if (const BallsManager* balls = BallsManager::Instance) {
            std::fprintf(stderr, " balls=%zu", balls->BallsSpawned().size());
            int shown = 0;
            for (const Ball* b : balls->BallsSpawned()) {
                if (shown++ == 4) break;
                const Vec3 p = b->Node().WorldPosition();
                const Vec2 v = b->Rb2D().Velocity();
                std::fprintf(stderr, " (%.2f,%.2f v=%.1f,%.1f%s)", p.x, p.y, v.x, v.y,
                             b->Node().ActiveInHierarchy() ? "" : " inactive");
            }
        }
        std::fprintf(stderr, "\n");
    }

    using Outcome = PlayOutcome;
    Outcome GetOutcome() const {
        Outcome r;
        r.level = m_LevelNumber;
        r.result = !m_Decided ? "undecided" : (m_Won ? "won" : "lost");
        r.score = m_Score;
        r.stars = m_Stars;
        r.frames = m_Frames - m_StartFrame;
        // A decided play is over for the player when its result panel shows.
        r.gameSeconds = m_PanelSeconds >= 0 ? m_PanelSeconds : PlayedSeconds();
        r.inputEndSeconds = m_InputEndSeconds >= 0 ? m_InputEndSeconds : r.gameSeconds;
        if (m_CutOff) r.scriptCutOffAtFrame = m_FrameLimit;
        if (m_Level)
            for (const Cannon* c : m_Level->Cannons()) r.ballsShot += c->m_BallToShoot - c->BallsRemaining();
        return r;
    }
    bool Decided() const { return m_Decided; }
    // Whether the last script played was cut off by the frame limit before its last step.
    bool ScriptCutOff() const { return m_CutOff; }
    bool Won() const { return m_Won; }
    Level* CurrentLevel() const { return m_Level; }
    // The shown level's place (from 1) in the levels manager's configured play order: the number
    // of its level file and solutions, whatever stored number chose it. 0 before a level is shown.
    int ShownLevelNumber() const {
        for (std::size_t i = 0; i < m_PlayOrder.size(); ++i)
            if (m_PlayOrder[i] == m_Level && m_Level != nullptr) return static_cast<int>(i) + 1;
        return 0;
    }
    int LevelChanges() const { return m_LevelChanges; }
    void SetLevelNumber(int n) { m_LevelNumber = n; }
    GameRuntime& Runtime() { return m_Runtime; }

private:
    static void MarkPieceIntrosSeen() {
        for (const PieceKind& kind : kPieceKinds) PlayerProgression::Instance->MarkPieceIntroSeen(kind.key);
    }
    void Attach() {
        // The configured order, kept before the manager's first switch drops any level from it.
        if (const LevelsManager* manager =
                m_Runtime.GetEngine().CurrentScene()->FindComponent<LevelsManager>())
            m_PlayOrder = manager->m_Levels;
        m_WinPanel = m_Runtime.GetEngine().CurrentScene()->FindComponent<WinUIPanel>();
        m_LostPanel = m_Runtime.GetEngine().CurrentScene()->FindComponent<LostUIPanel>();
        EventsManager& bus = *EventsManager::Instance;
        m_BusSubscriptions.Release(); // a second boot listens once, to its own bus
        m_BusSubscriptions.Add(
            bus.LevelWon(), Delegate<void(int, int)>([this](int score, int stars) { OnWon(score, stars); }));
        m_BusSubscriptions.Add(bus.LevelLost(), Delegate<void()>([this] { OnLost(); }));
        m_BusSubscriptions.Add(bus.LevelChange(),
                               Delegate<void(Level&)>([this](Level& level) { OnChange(level); }));
    }
    void OnWon(int score, int stars) {
        m_Decided = true;
        m_Won = true;
        m_Score = score;
        m_Stars = stars;
    }
    void OnLost() {
        m_Decided = true;
        m_Won = false;
        m_Score = 0;
        m_Stars = 0;
    }
    void OnChange(Level& level) {
        m_Level = &level;
        ++m_LevelChanges;
    }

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
    Subscriptions m_BusSubscriptions; // the session's handlers leave the bus with the session
};

} // namespace brimful
