/*
 * Shows the lost-level panel and leads back into the level. A LevelLost event activates the panel
 * and starts a delay routine; when that ends it sets m_FadeType to Show, and OnFrame then raises
 * the opacity until it is full. RestartLevel resets all of this before it sends the restart event.
 */
#include "screens/LostUIPanel.h"

#include "core/EventsManager.h"
#include "platform/scene/SceneNode.h"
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
    v.Operation("RestartLevel", Delegate<void()>::Bind(this, &LostUIPanel::RestartLevel));
}

void LostUIPanel::OnCreated() {
    m_WaitDelay = WaitForSeconds(m_PanelDelay);
}

void LostUIPanel::OnEnabled() {
    Listen(EventsManager::Instance->LevelLost(), &LostUIPanel::OnLevelLost);
}

void LostUIPanel::OnFrame() {
    if (m_FadeType == FadeType::Show) IncrementFadePanel();
}

void LostUIPanel::OnLevelLost() {
    m_Panel->SetActive(true);
    ShowPanel();
}

void LostUIPanel::ShowPanel() {
    StartRoutine([this](int& step) -> Wait {
        // The first call returns the delay; the second, after the wait, starts the fade.
        if (step++ == 0) return m_WaitDelay;
        m_FadeType = FadeType::Show;
        return Wait::Done();
    });
}

void LostUIPanel::IncrementFadePanel() {
    m_OpacityGroup->SetAlpha(m_OpacityGroup->Alpha() + m_FadeSpeed);
    // Repeated float additions can land just under 1: at 0.05 a frame the twentieth step should
    // end the fade, and without the tolerance it could take one more. The tolerance is far below
    // the smallest step of 0.01, so no step is skipped.
    if (m_OpacityGroup->Alpha() + kFullOpacityTolerance < 1.0f) return;
    m_OpacityGroup->SetAlpha(1.0f);
    m_FadeType = FadeType::Idle;
}

void LostUIPanel::RestartLevel() {
    m_OpacityGroup->SetAlpha(0.0f);
    m_Panel->SetActive(false);
    m_FadeType = FadeType::Idle;
    // A delay still pending must not bring the hidden panel back.
    StopAllRoutines();
    EventsManager::Instance->OnLevelRestart();
}

} // namespace brimful
