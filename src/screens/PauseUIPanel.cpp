/*
 * Stops game time and shows the panel, either on a call to Pause or when the touch source counts a
 * new interruption during play. Pause saves the time scale and Resume puts it back; m_IsPaused
 * makes a second call of either do nothing. The game events keep m_InPlay, which decides whether
 * an interruption pauses, while Pause itself does not look at it.
 */
#include "screens/PauseUIPanel.h"

#include "core/EventsManager.h"
#include "platform/Engine.h"
#include "platform/input/TouchSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "screens/MusicManager.h"

namespace brimful {

void PauseUIPanel::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Operation("Pause", Delegate<void()>::Bind(this, &PauseUIPanel::Pause));
    v.Operation("Resume", Delegate<void()>::Bind(this, &PauseUIPanel::Resume));
}

void PauseUIPanel::OnCreated() {
    m_Panel->SetActive(false);
    // Interruptions counted before this panel was created are taken as seen, so they don't pause
    // the first game.
    m_InterruptionsSeen = GetEngine().Touches().Interruptions();
}

void PauseUIPanel::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.GameStarted(), &PauseUIPanel::OnGameStarted);
    Listen(bus.LevelWon(), &PauseUIPanel::OnLevelWon);
    Listen(bus.LevelLost(), &PauseUIPanel::OnLevelEnded);
    Listen(bus.LevelRestart(), &PauseUIPanel::OnLevelEnded);
}

// An interruption pauses only play; on a result panel the game is waiting for the player anyway.
void PauseUIPanel::OnFrame() {
    const int interruptions = GetEngine().Touches().Interruptions();
    if (interruptions == m_InterruptionsSeen) return;
    // Taken as seen outside play too; otherwise an interruption on a result panel would pause the
    // next level as soon as it started.
    m_InterruptionsSeen = interruptions;
    if (m_InPlay) Pause();
}

void PauseUIPanel::Pause() {
    // Without this check a second Pause would save the stopped scale of 0, and Resume would leave
    // the game standing still.
    if (m_IsPaused) return;
    m_IsPaused = true;
    GameTime& time = GetEngine().Time();
    m_TimeScaleBeforePause = time.TimeScale();
    time.SetTimeScale(0);
    m_Panel->SetActive(true);
    // Has to follow the change of m_IsPaused, which SetMusic reads to choose the volume; the same
    // holds in Resume.
    SetMusicLevel();
}

// The tune plays on while paused, quieter.
void PauseUIPanel::SetMusicLevel() {
    if (MusicManager* music = GetScene().FindComponent<MusicManager>()) music->SetMusic();
}

void PauseUIPanel::Resume() {
    if (!m_IsPaused) return;
    m_IsPaused = false;
    GetEngine().Time().SetTimeScale(m_TimeScaleBeforePause);
    m_Panel->SetActive(false);
    SetMusicLevel();
}

void PauseUIPanel::OnGameStarted() {
    m_InPlay = true;
}

void PauseUIPanel::OnLevelWon(int, int) {
    OnLevelEnded();
}

void PauseUIPanel::OnLevelEnded() {
    m_InPlay = false;
}

} // namespace brimful
