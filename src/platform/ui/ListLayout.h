#pragma once

#include "platform/scene/Component.h"

namespace brimful {

// Lays its children's UiElement rectangles out in a column from the top, below a top padding, each
// row m_RowHeight canvas units apart. A change of padding shows after the next re-layout.
class ListLayout : public Component {
    BRIMFUL_COMPONENT(ListLayout)
public:
    int m_RowHeight = 68;

    void Describe(FieldVisitor& v) override {
        v.Visit("m_PaddingTop", m_PaddingTop);
        v.Visit("m_RowHeight", m_RowHeight);
    }
    int PaddingTop() const { return m_PaddingTop; }
    void SetPaddingTop(int padding) { m_PaddingTop = padding; }
    void MarkForRebuild() { m_NeedsLayout = true; }
    bool NeedsLayout() const { return m_NeedsLayout; }
    // Places the children now.
    void Layout();

protected:
    void OnEnabled() override { Layout(); }
    void OnFrame() override {
        if (m_NeedsLayout) Layout();
    }
    bool RunsPerFrame() const override { return true; }

private:
    int m_PaddingTop = 0;
    bool m_NeedsLayout = true;
};

} // namespace brimful
