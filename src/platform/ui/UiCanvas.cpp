#include "platform/ui/UiCanvas.h"

#include <algorithm>

#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"

namespace brimful {

float UiCanvas::ScaleFactor() const {
    const float sx = m_Screen.x / m_Reference.x;
    const float sy = m_Screen.y / m_Reference.y;
    return std::min(sx, sy);
}

void UiCanvas::ScreenRect(const UiElement& element, Vec2& min, Vec2& size) const {
    const float scale = ScaleFactor();
    const Vec3 nodeScale = element.Node().WorldScale();
    size = {element.m_Rect.size.x * scale * nodeScale.x, element.m_Rect.size.y * scale * nodeScale.y};
    const Vec2 centre{element.m_Rect.anchor.x * m_Screen.x + element.m_Rect.offset.x * scale,
                      element.m_Rect.anchor.y * m_Screen.y + element.m_Rect.offset.y * scale};
    min = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f};
}

void UiCanvas::Raycast(Vec2 p, std::vector<UiElement*>& results) const {
    results.clear();
    for (UiElement* e : m_Elements) {
        if (!e->m_RaycastTarget || !e->IsActiveAndEnabled()) continue;
        Vec2 min, size;
        ScreenRect(*e, min, size);
        if (p.x >= min.x && p.x <= min.x + size.x && p.y >= min.y && p.y <= min.y + size.y) {
            results.push_back(e);
        }
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const UiElement* a, const UiElement* b) { return a->m_Order > b->m_Order; });
}

void UiCanvas::Register(UiElement& element) { m_Elements.push_back(&element); }

void UiCanvas::Unregister(UiElement& element) {
    m_Elements.erase(std::remove(m_Elements.begin(), m_Elements.end(), &element), m_Elements.end());
}

} // namespace brimful
