/*
 * Answers a lost level by writing how many balls the cups still lacked, turning the panel on and
 * fading it in after a delay. OnLevelChange keeps the level whose cups DescribeShortfall reads.
 * ShowPanel starts a routine that waits and then sets m_FadeType to Show, after which OnFrame
 * raises the opacity until it is full. RestartLevel closes the panel before it sends the restart
 * event.
 */
#include "screens/LostUIPanel.h"

#include <algorithm>
#include <vector>

#include "core/EventsManager.h"
#include "levels/Level.h"
#include "pieces/Cup.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"

namespace brimful {

namespace {
// See the win panel: steps that divide 1 end the fade on the frame they imply.
constexpr float kFullOpacityTolerance = 1e-4f;
} // namespace

void LostUIPanel::Describe(FieldVisitor& v) {
    v.Ref("m_OpacityGroup", m_OpacityGroup);
    v.Visit("m_Panel", m_Panel);
    v.Field("m_PanelDelay", m_PanelDelay).AtLeast(0, "seconds");
    v.Field("m_FadeSpeed", m_FadeSpeed).Range(0.01f, 0.1f);
    v.Ref("m_TitleText", m_TitleText);
    v.Ref("m_ShortfallText", m_ShortfallText);
    v.Operation("RestartLevel", Delegate<void()>::Bind(this, &LostUIPanel::RestartLevel));
}

void LostUIPanel::OnCreated() {
    // The wait is built here from the field's value, so changing m_PanelDelay afterwards does not
    // alter the delay.
    m_WaitDelay = WaitForSeconds(m_PanelDelay);
}

void LostUIPanel::OnEnabled() {
    Listen(EventsManager::Instance->LevelLost(), &LostUIPanel::OnLevelLost);
    Listen(EventsManager::Instance->LevelChange(), &LostUIPanel::OnLevelChange);
}

void LostUIPanel::OnLevelChange(Level& level) {
    m_Level = &level;
}

void LostUIPanel::OnFrame() {
    if (m_FadeType == FadeType::Show) IncrementFadePanel();
}

void LostUIPanel::OnLevelLost() {
    DescribeShortfall();
    m_Panel->SetActive(true);
    ShowPanel();
}

// One cup: "THE CUP NEEDS 12 MORE"; several, left to right: "LEFT CUP: 12 MORE" and "RIGHT CUP: FULL".
void LostUIPanel::DescribeShortfall() {
    std::vector<const Cup*> cups;
    if (m_Level) cups.assign(m_Level->Cups().begin(), m_Level->Cups().end());
    // The LEFT, MIDDLE and RIGHT names below come from the index alone, so the cups must first be
    // ordered by their x position.
    std::sort(cups.begin(), cups.end(), [](const Cup* a, const Cup* b) {
        return a->Node().WorldPosition().x < b->Node().WorldPosition().x;
    });
    int caught = 0, needed = 0;
    m_TextBuffer.Clear();
    for (std::size_t i = 0; i < cups.size(); ++i) {
        const Cup& cup = *cups[i];
        const int missing = std::max(0, cup.BallsToWin() - cup.BallsInBasket());
        // Balls beyond a cup's need do not count, so a full cup cannot make up for another: 12 of
        // 10 and 5 of 10 give 15 of 20.
        caught += std::min(cup.BallsInBasket(), cup.BallsToWin());
        needed += cup.BallsToWin();
        if (cups.size() == 1) {
            m_TextBuffer.Append("THE CUP NEEDS ").Append(missing).Append(" MORE");
            break;
        }
        if (i > 0) m_TextBuffer.Append("\n");
        // With three cups, index 0 is left, 1 is middle and 2 is right; with four, both inner cups
        // are called middle.
        const bool ends = i == 0 || i + 1 == cups.size();
        m_TextBuffer.Append(i == 0 ? "LEFT CUP: " : ends ? "RIGHT CUP: " : "MIDDLE CUP: ");
        if (missing == 0)
            m_TextBuffer.Append("FULL");
        else
            m_TextBuffer.Append(missing).Append(" MORE");
    }
    m_ShortfallText->SetText(m_TextBuffer.View());
    // Without a level or cups both sums are 0, and 0 >= 0 would pass as a near miss; the first
    // test prevents that.
    const bool nearMiss =
        needed > 0 && static_cast<float>(caught) >= kNearMissShare * static_cast<float>(needed);
    m_TitleText->SetText(nearMiss ? "SO CLOSE!" : "OUT OF BALLS");
}

void LostUIPanel::ShowPanel() {
    // The first step hands back the delay; the step after it starts the fade and ends the routine.
    StartRoutine([this](int& step) -> Wait {
        if (step++ == 0) return m_WaitDelay;
        m_FadeType = FadeType::Show;
        return Wait::Done();
    });
}

void LostUIPanel::IncrementFadePanel() {
    // The speed is added once per frame, not per second: at 0.05 the fade from 0 takes 20 frames.
    m_OpacityGroup->SetAlpha(m_OpacityGroup->Alpha() + m_FadeSpeed);
    if (m_OpacityGroup->Alpha() + kFullOpacityTolerance < 1.0f) return;
    m_OpacityGroup->SetAlpha(1.0f);
    m_FadeType = FadeType::Idle;
}

void LostUIPanel::RestartLevel() {
    Close();
    EventsManager::Instance->OnLevelRestart();
}

void LostUIPanel::Close() {
    m_OpacityGroup->SetAlpha(0.0f);
    m_Panel->SetActive(false);
    m_FadeType = FadeType::Idle;
    // A delay still pending must not bring the hidden panel back.
    StopAllRoutines();
}

} // namespace brimful
