/*
 * Opens a closing panel in two stages: winning the final level sets a flag, and the next go-next
 * event uses it up, measures the run and shows the panel. OnFrame then counts the numbers up and
 * pulses the star until the time is over. The totals are read once on opening, so the count always
 * works towards fixed numbers.
 */
#include "screens/EndingUI.h"

#include <algorithm>
#include <cmath>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "core/ReducedMotion.h"
#include "levels/LevelsManager.h"
#include "levels/MotionCurves.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/GameTime.h"
#include "platform/ui/TextLabel.h"
#include "screens/ConfettiRain.h"

namespace brimful {

namespace {
constexpr float kStarPulse = 0.18f; // the star grows by this share at the top of each beat
constexpr float kStarBeats = 3.0f;  // beats while the numbers count
} // namespace

void EndingUI::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Ref("m_RunText", m_RunText);
    v.Ref("m_ScoreText", m_ScoreText);
    v.Visit("m_Star", m_Star);
    v.Ref("m_Confetti", m_Confetti);
    v.Field("m_CountSeconds", m_CountSeconds).Range(0.0f, 10.0f, "seconds");
    v.Operation("Close", Delegate<void()>::Bind(this, &EndingUI::Close));
}

void EndingUI::OnCreated() {
    m_Panel->SetActive(false);
    m_LevelsManager = GetScene().FindComponent<LevelsManager>();
}

void EndingUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.LevelWon(), &EndingUI::OnLevelWon);
    Listen(bus.GoNextLevel(), &EndingUI::OnGoNextLevel);
}

// Heard before the game manager advances the stored number: it still names the level just won,
// which is the last one only on the first time through.
void EndingUI::OnLevelWon(int, int) {
    if (m_LevelsManager == nullptr || m_LevelsManager->IsReplay()) return;
    if (PlayerProgression::Instance->GetCurrentLevel() == m_LevelsManager->LevelCount())
        m_ShowOnContinue = true;
}

void EndingUI::OnGoNextLevel() {
    if (!m_ShowOnContinue) return;
    // Cleared on use, so later continues pass by until another first win of the last level sets
    // it.
    m_ShowOnContinue = false;
    MeasureRun();
    m_Panel->SetActive(true);
    m_Elapsed = 0;
    // A count time of zero must not start the count, since OnFrame divides by it; the final
    // numbers are then written straight away.
    m_Counting = !ReducedMotion::IsOn() && m_CountSeconds > 0;
    DescribeRun(m_Counting ? 0.0f : 1.0f);
    if (m_Confetti) m_Confetti->Play();
}

void EndingUI::OnFrame() {
    if (!m_Counting) return;
    // Real time: the count keeps its length whatever the game's time scale.
    m_Elapsed += Time().UnscaledDeltaTime();
    // The clamp makes a long frame that overruns the end finish exactly at 1, which also ends the
    // count below.
    const float t = std::clamp(m_Elapsed / m_CountSeconds, 0.0f, 1.0f);
    DescribeRun(MotionCurves::EaseOutCubic(t));
    if (m_Star) {
        // The absolute sine peaks three times, at t = 1/6, 1/2 and 5/6, while (1 - t) weakens the
        // beats: halfway the scale is 1 + 0.18 * 0.5 = 1.09, and at the end it is back to 1.
        const float beat = std::abs(std::sin(t * kStarBeats * 3.14159265f));
        m_Star->SetLocalScale(Vec3{1, 1, 1} * (1 + kStarPulse * beat * (1 - t)));
    }
    if (t >= 1) m_Counting = false;
}

void EndingUI::MeasureRun() {
    const PlayerProgression& progression = *PlayerProgression::Instance;
    // Without a levels manager the run measures as 0 levels and 0 stars.
    m_Levels = m_LevelsManager ? m_LevelsManager->LevelCount() : 0;
    m_Stars = 0;
    for (int n = 1; n <= m_Levels; ++n) m_Stars += progression.GetLevelBestStars(n);
    m_BestScore = progression.GetMaxScore();
}

void EndingUI::DescribeRun(float share) {
    // Rounds down on the way, so 143 at half share reads 71. At full share the value is returned
    // untouched, as a large int can lose digits in a float.
    const auto upTo = [share](int value) {
        return share >= 1 ? value : static_cast<int>(std::floor(static_cast<float>(value) * share));
    };
    m_RunText->SetText(m_TextBuffer.Clear()
                           .Append(upTo(m_Levels))
                           .Append(" LEVELS, ")
                           .Append(upTo(m_Stars))
                           .Append(" OF ")
                           .Append(3 * m_Levels)
                           .Append(" STARS")
                           .View());
    m_ScoreText->SetText(m_TextBuffer.Clear().Append("BEST SCORE ").Append(upTo(m_BestScore)).View());
}

void EndingUI::Close() {
    m_Counting = false;
    // Closing in mid-count would otherwise leave the star at the size of its current beat.
    if (m_Star) m_Star->SetLocalScale({1, 1, 1});
    if (m_Confetti) m_Confetti->Stop();
    m_Panel->SetActive(false);
}

} // namespace brimful
