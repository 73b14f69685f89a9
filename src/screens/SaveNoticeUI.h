#pragma once

#include <array>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/time/Wait.h"

namespace brimful {

class TextLabel;

// Tells the player what became of the save, each notice once per run and one after the other, for a
// few seconds each: a damaged save set aside (this run starts afresh), stored values that no play
// could produce read as first-run values, and progress that cannot be saved (the save could not be
// written and the game plays on from memory).
class SaveNoticeUI : public Component {
    BRIMFUL_COMPONENT(SaveNoticeUI)
public:
    static constexpr std::string_view kMessage = "PROGRESS CAN'T BE SAVED";
    static constexpr std::string_view kDamagedMessage = "SAVE DAMAGED: STARTED ANEW";
    static constexpr std::string_view kImplausibleMessage = "BAD SAVED VALUES WERE RESET";

    SceneNode* m_Panel = nullptr; // hidden until a notice shows
    TextLabel* m_Text = nullptr;  // receives the notice
    float m_ShowSeconds = 4.0f;   // real seconds each notice stays up

    void Describe(FieldVisitor& v) override;

    // Whether the notice that progress can't be saved has been given.
    bool HasTold() const { return m_Told; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void TellAtStart();
    void Queue(std::string_view message);
    void ShowNext();

    WaitForSecondsRealtime m_ShowWait;
    std::array<std::string_view, 3> m_Pending{};
    std::size_t m_PendingCount = 0;
    bool m_Showing = false;
    bool m_CheckedStart = false;
    bool m_Told = false;
};

} // namespace brimful
