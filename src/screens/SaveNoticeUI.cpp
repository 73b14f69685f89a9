/*
 * Watches the settings store and turns save trouble into short notices shown one at a time. Each
 * frame may add messages to a small first-in, first-out queue, and the oldest is taken out once no
 * notice is up. A routine then hides the panel after the wait and clears m_Showing, which lets the
 * next frame show the following one.
 */
#include "screens/SaveNoticeUI.h"

#include "core/PlayerProgression.h"
#include "platform/Engine.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/TextLabel.h"

namespace brimful {

void SaveNoticeUI::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Ref("m_Text", m_Text);
    v.Visit("m_ShowSeconds", m_ShowSeconds);
}

void SaveNoticeUI::OnCreated() {
    m_ShowWait = WaitForSecondsRealtime(m_ShowSeconds);
}

// Asked every frame: a save can stop being writable at any write (a disk that fills up mid-run).
void SaveNoticeUI::OnFrame() {
    // The start checks queue before the write check, so when all three apply on the first frame
    // the player reads damaged, then bad values, then can't be saved.
    if (!m_CheckedStart) TellAtStart();
    if (!m_Told && !GetEngine().Store().KeepsProgress()) {
        m_Told = true;
        Queue(kMessage);
    }
    if (!m_Showing && m_PendingCount > 0) ShowNext();
}

void SaveNoticeUI::TellAtStart() {
    m_CheckedStart = true;
    if (GetEngine().Store().ReplacedDamagedSave()) Queue(kDamagedMessage);
    const PlayerProgression* progression = PlayerProgression::Instance;
    if (progression != nullptr && progression->ValuesReadAsFirstRun() > 0) Queue(kImplausibleMessage);
}

// The three slots are enough because m_CheckedStart and m_Told let each of the three messages be
// queued at most once per run.
void SaveNoticeUI::Queue(std::string_view message) {
    if (m_PendingCount < m_Pending.size()) m_Pending[m_PendingCount++] = message;
}

void SaveNoticeUI::ShowNext() {
    const std::string_view message = m_Pending[0];
    for (std::size_t i = 1; i < m_PendingCount; ++i) m_Pending[i - 1] = m_Pending[i];
    --m_PendingCount;
    if (m_Text) m_Text->SetText(message);
    if (m_Panel == nullptr) return;
    m_Showing = true;
    m_Panel->SetActive(true);
    StartRoutine([this](int& step) -> Wait {
        if (step++ == 0) return m_ShowWait;
        m_Panel->SetActive(false);
        m_Showing = false;
        return Wait::Done();
    });
}

} // namespace brimful
