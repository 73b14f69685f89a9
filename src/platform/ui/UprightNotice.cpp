/*
 * Shows a panel while the screen is wider than tall and its canvas scale is below a minimum,
 * checking every frame but acting only when the answer changes.
 */
#include "platform/ui/UprightNotice.h"

#include "platform/Engine.h"
#include "platform/input/TouchSource.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/UiCanvas.h"

namespace brimful {

void UprightNotice::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Field("m_MinCssPixelsPerUnit", m_MinCssPixelsPerUnit).Range(0.01f, 10.0f);
}

// Starting sideways shows the panel without noting an interruption.
void UprightNotice::OnCreated() {
    m_Shown = ScreenIsTooShortOnItsSide();
    m_Panel->SetActive(m_Shown);
}

void UprightNotice::OnFrame() {
    const bool show = ScreenIsTooShortOnItsSide();
    if (show == m_Shown) return;
    m_Shown = show;
    m_Panel->SetActive(show);
    // Turning away from play is like being called away: a level in play pauses.
    if (show) GetEngine().Touches().NoteInterruption();
}

// With a 1080x1920 reference and no insets, a 1920x1080 screen scales by 0.5625; at 2 pixels per
// CSS pixel that compares as 0.28.
bool UprightNotice::ScreenIsTooShortOnItsSide() const {
    const UiCanvas& canvas = GetScene().Get<UiCanvas>();
    const Vec2Int screen = canvas.ScreenSize();
    return screen.x > screen.y && canvas.CssPixelsPerUnit() < m_MinCssPixelsPerUnit;
}

} // namespace brimful
