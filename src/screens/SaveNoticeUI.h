#pragma once

#include <string_view>

#include "platform/scene/Component.h"
#include "platform/time/Wait.h"

namespace brimful {

class TextLabel;

// Tells the player, once per run, that progress cannot be saved (the save could not be written
// and the game plays on from memory): the notice panel shows for a few seconds, then hides.
class SaveNoticeUI : public Component {
    BRIMFUL_COMPONENT(SaveNoticeUI)
public:
    static constexpr std::string_view kMessage = "PROGRESS CAN'T BE SAVED";

    SceneNode* m_Panel = nullptr; // hidden until the notice shows
    TextLabel* m_Text = nullptr;  // receives kMessage
    float m_ShowSeconds = 4.0f;   // real seconds the notice stays up

    void Describe(FieldVisitor& v) override;

    bool HasTold() const { return m_Told; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    WaitForSecondsRealtime m_ShowWait;
    bool m_Told = false;
};

} // namespace brimful
