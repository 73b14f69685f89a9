#pragma once

#include <vector>

#include "platform/scene/CallbackList.h"
#include "platform/ui/UiElement.h"

namespace brimful {

class SoundSource;

// A screen button: a press of the first touch that begins and ends on it, with no other element
// on top at either point, calls its callbacks once.
class UiButton : public UiElement {
    BRIMFUL_COMPONENT(UiButton)
public:
    CallbackList m_OnClick;
    SoundSource* m_ClickSound = nullptr; // played on each click, before the callbacks; may be empty

    UiButton();
    void Describe(FieldVisitor& v) override;

    // True from a press that began on the button until the finger lifts or the button goes away;
    // the renderer shows it.
    bool IsPressed() const { return m_Pressed; }

protected:
    void OnDisabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    bool IsTopmostAt(Vec2 screenPoint);

    bool m_Pressed = false;
    int m_PressFinger = -1;
    std::vector<UiElement*> m_Hits;
};

} // namespace brimful
