/*
 * Drives the running game at a fixed sixty frames per second and gathers how a level ends. Boot
 * runs frames until the scene holds a levels manager, then subscribes to the bus; the handlers for
 * a win, a loss and a level change fill the fields that Play's loops watch and GetOutcome reads.
 * Boot therefore has to succeed before Play: without the subscriptions no play would ever count as
 * decided. Time comes from the engine's clock, and the frame count runs on through the whole
 * session, taps included.
 */
#include "app/common/PlaySession.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "pieces/Cup.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/physics/Body2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "screens/LostUIPanel.h"
#include "screens/PieceIntroUI.h"
#include "screens/WinUIPanel.h"

namespace brimful {

// The scene is looked at before each frame, so no further frame runs once the levels manager is
// found. After 600 frames, about ten seconds of game time, it gives up.
bool PlaySession::Boot(int level) {
    m_Runtime.StartAtBoot();
    for (long i = 0; i < kMaxBootFrames; ++i) {
        Scene* scene = m_Runtime.GetEngine().CurrentScene();
        if (scene && scene->FindComponent<LevelsManager>() != nullptr) {
            if (level > 0) m_Runtime.Store().SetInt("CurrentLevel", level);
            if (!m_ShowsTitle) PlayerProgression::Instance->MarkFirstLevelStarted();
            Attach();
            // This comes after Attach, which copies the play order used here. When the cards are
            // wanted and the level is 0, nothing is marked.
            if (!m_ShowsPieceIntros)
                MarkPieceIntrosSeen();
            else if (level > 0)
                MarkPieceIntrosSeenBefore(m_PlayOrder, level);
            return true;
        }
        Frame();
    }
    return false;
}

// Boot only stores the level it is given; the number in the outcome comes from here or from
// SetLevelNumber, and is 0 without either.
void PlaySession::ChooseLevel(int level) {
    m_Runtime.Store().SetInt("CurrentLevel", level);
    m_LevelNumber = level;
}

void PlaySession::Frame() {
    m_Runtime.Frame(kFrameSeconds);
    ++m_Frames;
}

// Runs in three stretches that share one step: the script, the settling, and the wait for the
// result panel. A decision ends either of the first two early, even with steps of the script still
// to come.
void PlaySession::Play(const InputScript& script, long maxScriptFrames) {
    m_Decided = false;
    m_CutOff = false;
    m_FrameLimit = maxScriptFrames;
    Scene& scene = *m_Runtime.GetEngine().CurrentScene();
    ScriptPlayer player(script, m_Runtime.Touches(), scene.Get<Camera>());
    m_StartTime = m_Runtime.GetEngine().Time().Time();
    m_StartFrame = m_Frames;
    // A negative time means "not yet", so each moment is recorded once, on the first frame that
    // meets its condition.
    m_InputEndSeconds = m_PanelSeconds = -1;
    const bool trace = std::getenv("BRIMFUL_TRACE") != nullptr;
    auto step = [&] {
        // The script's touches go in before the frame, so that the same frame can react to them.
        player.BeforeFrame(kFrameSeconds);
        Frame();
        if (m_InputEndSeconds < 0 && player.Finished()) m_InputEndSeconds = PlayedSeconds();
        if (m_PanelSeconds < 0 && ResultPanelShows()) m_PanelSeconds = PlayedSeconds();
        if (trace && (m_Frames - m_StartFrame) % 30 == 0) Trace();
    };
    while (!m_Decided && !player.Finished() && m_Frames - m_StartFrame < maxScriptFrames) step();
    // A script interrupted by a win or a loss does not count as cut off; only running into the
    // frame limit does.
    m_CutOff = !m_Decided && !player.Finished();
    if (m_CutOff) LiftFingers(); // nothing more of the script plays, a held press included
    // The settle time runs from the script's last step, however long its steps took to play.
    const long settleEnd = m_Frames + static_cast<long>(kSettleSeconds / kFrameSeconds);
    while (!m_Decided && m_Frames < settleEnd) step();
    // Only a decided play waits here, for about 300 frames at most; if the panel never shows, its
    // time stays negative and GetOutcome uses the clock.
    const long panelEnd = m_Frames + static_cast<long>(kMostPanelSeconds / kFrameSeconds);
    while (m_Decided && m_PanelSeconds < 0 && m_Frames < panelEnd) step();
}

float PlaySession::PlayedSeconds() const {
    return m_Runtime.GetEngine().Time().Time() - m_StartTime;
}

// The lost panel can be active while still fully transparent, so its opacity has to be above zero
// as well.
bool PlaySession::ResultPanelShows() const {
    if (m_WinPanel && m_WinPanel->CoversScreen()) return true;
    return m_LostPanel && m_LostPanel->m_Panel->ActiveSelf() && m_LostPanel->m_OpacityGroup->Alpha() > 0;
}

void PlaySession::LiftFingers() {
    TouchSource& touches = m_Runtime.Touches();
    for (int i = 0; i < touches.TouchCount(); ++i)
        touches.FingerUp(touches.GetTouch(i).fingerId, touches.GetTouch(i).position);
}

// The first match settles it: if that button can't be pressed the result is false, and no later
// button with the same operation is tried.
bool PlaySession::Tap(std::string_view operation, bool only) {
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

// A corner at (100, 40) with a size of (60, 20) gives a press at (130, 50). A press that goes
// through costs three frames of game time, with the finger down for the first; a refused one costs
// none.
bool PlaySession::TapButton(UiButton& button) {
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

void PlaySession::Trace() const {
    std::fprintf(stderr, "t=%.2f", m_Runtime.GetEngine().Time().Time() - m_StartTime);
    if (m_Level)
        for (const Cup* cup : m_Level->Cups())
            std::fprintf(stderr, " cup=%d/%d", cup->BallsInBasket(), cup->BallsToWin());
    if (const BallsManager* balls = BallsManager::Instance) {
        std::fprintf(stderr, " balls=%zu", balls->BallsSpawned().size());
        int shown = 0;
        for (const Ball* b : balls->BallsSpawned()) {
            // Four balls are printed at most, while the count before them covers all those
            // spawned.
            if (shown++ == 4) break;
            const Vec3 p = b->Node().WorldPosition();
            const Vec2 v = b->Rb2D().Velocity();
            std::fprintf(stderr, " (%.2f,%.2f v=%.1f,%.1f%s)", p.x, p.y, v.x, v.y,
                         b->Node().ActiveInHierarchy() ? "" : " inactive");
        }
    }
    std::fprintf(stderr, "\n");
}

PlaySession::Outcome PlaySession::GetOutcome() const {
    Outcome r;
    r.level = m_LevelNumber;
    // The decision is tested first, because Play does not reset m_Won from an earlier play.
    r.result = !m_Decided ? "undecided" : (m_Won ? "won" : "lost");
    r.score = m_Score;
    r.stars = m_Stars;
    r.frames = m_Frames - m_StartFrame;
    // A decided play is over for the player when its result panel shows.
    r.gameSeconds = m_PanelSeconds >= 0 ? m_PanelSeconds : PlayedSeconds();
    // When the level was decided before the script's last step, the input is taken to end with the
    // play.
    r.inputEndSeconds = m_InputEndSeconds >= 0 ? m_InputEndSeconds : r.gameSeconds;
    if (m_CutOff) r.scriptCutOffAtFrame = m_FrameLimit;
    // A cannon loaded with 10 balls and with 3 remaining adds 7.
    if (m_Level)
        for (const Cannon* c : m_Level->Cannons()) r.ballsShot += c->m_BallToShoot - c->BallsRemaining();
    return r;
}

// Levels are matched by address, and the null test keeps an empty entry in the order from matching
// when no level is shown. The third entry gives 3.
int PlaySession::ShownLevelNumber() const {
    for (std::size_t i = 0; i < m_PlayOrder.size(); ++i)
        if (m_PlayOrder[i] == m_Level && m_Level != nullptr) return static_cast<int>(i) + 1;
    return 0;
}

void PlaySession::MarkPieceIntrosSeen() {
    for (const PieceKind& kind : kPieceKinds) PlayerProgression::Instance->MarkPieceIntroSeen(kind.key);
}

// Expects a level of at least 1, since a lower one would wrap to a huge count and take in the
// whole order. Level 4 covers the first three entries; level 20 in an order of ten covers all ten.
void PlaySession::MarkPieceIntrosSeenBefore(const std::vector<Level*>& playOrder, int level) {
    const std::size_t before = std::min(playOrder.size(), static_cast<std::size_t>(level - 1));
    for (std::size_t i = 0; i < before; ++i)
        if (playOrder[i] != nullptr)
            for (const PieceKind* kind : PieceKindsIn(*playOrder[i]))
                PlayerProgression::Instance->MarkPieceIntroSeen(kind->key);
}

// The handlers hold this session's address, so it must stay where it is while subscribed. Either
// panel may be missing from the scene, which is why ResultPanelShows tests both pointers.
void PlaySession::Attach() {
    // The configured order, kept before the manager's first switch drops any level from it.
    if (const LevelsManager* manager = m_Runtime.GetEngine().CurrentScene()->FindComponent<LevelsManager>())
        m_PlayOrder = manager->m_Levels;
    m_WinPanel = m_Runtime.GetEngine().CurrentScene()->FindComponent<WinUIPanel>();
    m_LostPanel = m_Runtime.GetEngine().CurrentScene()->FindComponent<LostUIPanel>();
    EventsManager& bus = *EventsManager::Instance;
    m_BusSubscriptions.Release(); // a second boot listens once, to its own bus
    m_BusSubscriptions.Add(bus.LevelWon(),
                           Delegate<void(int, int)>([this](int score, int stars) { OnWon(score, stars); }));
    m_BusSubscriptions.Add(bus.LevelLost(), Delegate<void()>([this] { OnLost(); }));
    m_BusSubscriptions.Add(bus.LevelChange(),
                           Delegate<void(Level&)>([this](Level& level) { OnChange(level); }));
}

void PlaySession::OnWon(int score, int stars) {
    m_Decided = true;
    m_Won = true;
    m_Score = score;
    m_Stars = stars;
}

// Clears the score and stars, so a loss never carries those of an earlier win.
void PlaySession::OnLost() {
    m_Decided = true;
    m_Won = false;
    m_Score = 0;
    m_Stars = 0;
}

void PlaySession::OnChange(Level& level) {
    m_Level = &level;
    ++m_LevelChanges;
}

} // namespace brimful
