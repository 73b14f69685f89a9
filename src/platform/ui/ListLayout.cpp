#include "platform/ui/ListLayout.h"

#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"

namespace brimful {

void ListLayout::Layout() {
    m_NeedsLayout = false;
    const UiElement* own = Node().GetComponent<UiElement>();
    if (own == nullptr) return;
    // Rows hang from the list's top edge, in child order.
    const float top = own->m_Rect.offset.y + own->m_Rect.size.y * 0.5f - static_cast<float>(m_PaddingTop);
    int row = 0;
    for (SceneNode* child : Node().Children()) {
        if (!child->ActiveSelf()) continue;
        UiElement* e = child->GetComponent<UiElement>();
        if (e == nullptr) continue;
        e->m_Rect.anchor = own->m_Rect.anchor;
        e->m_Rect.offset = {own->m_Rect.offset.x, top - (static_cast<float>(row) + 0.5f) * m_RowHeight};
        ++row;
    }
}

} // namespace brimful
