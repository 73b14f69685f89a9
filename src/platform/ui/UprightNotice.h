#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// Asks for the phone to be turned upright while the screen lies on its side and is too short for the
// interface's buttons to keep a fingertip's size. Showing it counts as an interruption of the touch
// source, so a level in play pauses and goes on, where it was, once the player resumes upright.
class UprightNotice : public Component {
    BRIMFUL_COMPONENT(UprightNotice)
public:
    SceneNode* m_Panel = nullptr;           // the notice, covering the screen while shown
    float m_MinCssPixelsPerUnit = 1.0f / 3; // the interface's scale below which the notice shows

    void Describe(FieldVisitor& v) override;
    bool IsShown() const { return m_Shown; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    bool ScreenIsTooShortOnItsSide() const;

    bool m_Shown = false;
};

} // namespace brimful
