#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// A banner that pops up on its node (authored hidden): shown small, it overshoots and settles at
// its size in a moment of real time. With reduced motion on it is simply there.
class BannerPop : public Component {
    BRIMFUL_COMPONENT(BannerPop)
public:
    float m_Seconds = 0.45f;

    void Describe(FieldVisitor& v) override;
    void Show();
    void Hide();
    bool IsPopping() const { return m_Popping; }

protected:
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void Apply(float t);

    float m_Elapsed = 0;
    bool m_Popping = false;
};

} // namespace brimful
