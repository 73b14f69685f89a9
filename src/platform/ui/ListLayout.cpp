#include "platform/ui/ListLayout.h"

#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"

namespace brimful {

void ListLayout::Layout() {
    m_NeedsLayout = false;
    // Rows hang from the top edge of the list's own rectangle, in child order, below the padding.
    int row = 0;
    for (SceneNode* child : Node().Children()) {
        if (!child->ActiveSelf()) continue;
        UiElement* e = child->GetComponent<UiElement>();
        if (e == nullptr) continue;
        e->m_Rect.anchor = {0.5f, 1.0f};
        e->m_Rect.offset = {0, -static_cast<float>(m_PaddingTop) -
                                   (static_cast<float>(row) + 0.5f) * m_RowHeight};
        ++row;
    }
}

} // namespace brimful
