#include "screens/SaveNoticeUI.h"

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
    if (m_Told) return;
    if (GetEngine().Store().KeepsProgress()) return;
    m_Told = true;
    if (m_Text) m_Text->SetText(kMessage);
    if (m_Panel == nullptr) return;
    m_Panel->SetActive(true);
    StartRoutine([this](int& step) -> Wait {
        if (step++ == 0) return m_ShowWait;
        m_Panel->SetActive(false);
        return Wait::Done();
    });
}

} // namespace brimful
