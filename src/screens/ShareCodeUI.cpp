/*
 * On a win, asks the program's writer for a code of the recorder's last win and shows it broken
 * into lines. The writer is one pointer shared by all panels and not owned here, so it must stay
 * alive until UseWriter replaces it or takes it away. m_Code holds the code unbroken; the line
 * breaks go to the label alone.
 */
#include "screens/ShareCodeUI.h"

#include "core/EventsManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "screens/ShareRecorder.h"

namespace brimful {

namespace {
const ShareCodeUI::Writer* g_Writer = nullptr;
} // namespace

void ShareCodeUI::UseWriter(const Writer* writer) {
    g_Writer = writer;
}

const ShareCodeUI::Writer* ShareCodeUI::CurrentWriter() {
    return g_Writer;
}

void ShareCodeUI::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Ref("m_CodeText", m_CodeText);
}

void ShareCodeUI::OnCreated() {
    m_Recorder = GetScene().FindComponent<ShareRecorder>();
    m_Panel->SetActive(false);
}

void ShareCodeUI::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.WinSecured(), &ShareCodeUI::OnWinSecured);
    Listen(bus.LevelWon(), &ShareCodeUI::OnLevelWon);
}

void ShareCodeUI::OnWinSecured() {
    m_Code.clear();
    m_Panel->SetActive(false);
}

// The recorder hears the win first (it comes before the panels in the scene).
void ShareCodeUI::OnLevelWon(int, int) {
    m_Code.clear();
    if (g_Writer && m_Recorder && m_Recorder->LastWin())
        m_Code = g_Writer->CodeOf(m_Recorder->LastWin()->level, m_Recorder->LastWin()->script);
    // Without a writer, a recorder or a recorded win the code is still empty here, which hides the
    // panel.
    m_Panel->SetActive(!m_Code.empty());
    m_CodeText->SetText(Wrapped(m_Code));
}

std::string ShareCodeUI::Wrapped(std::string_view code) {
    std::string text;
    for (std::size_t at = 0; at < code.size(); at += kCharsPerLine) {
        // The break goes before each piece but the first, so 80 characters give lines of 36, 36
        // and 8 with none trailing.
        if (at > 0) text += '\n';
        text += code.substr(at, kCharsPerLine);
    }
    return text;
}

} // namespace brimful
