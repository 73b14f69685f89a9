#include "platform/ui/UiCanvas.h"

#include <algorithm>

#include "platform/scene/SceneNode.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

namespace brimful {

float UiCanvas::ScaleFactor() const {
    // The reference fits the safe rectangle, so nothing the layout places inside it is cut.
    const float sx = (static_cast<float>(m_Screen.x) - m_Safe.left - m_Safe.right) / m_Reference.x;
    const float sy = (static_cast<float>(m_Screen.y) - m_Safe.top - m_Safe.bottom) / m_Reference.y;
    return std::max(0.0f, std::min(sx, sy));
}

void UiCanvas::ContentRect(const UiElement* element, Vec2& min, Vec2& size) const {
    if (element != nullptr && !element->m_FillScreen) {
        ScreenRect(*element, min, size);
        return;
    }
    Vec2 outer{0, 0};
    Vec2 outerSize{static_cast<float>(m_Screen.x), static_cast<float>(m_Screen.y)};
    if (element != nullptr) ScreenRect(*element, outer, outerSize);
    min = {outer.x + m_Safe.left, outer.y + m_Safe.bottom};
    size = {std::max(0.0f, outerSize.x - m_Safe.left - m_Safe.right),
            std::max(0.0f, outerSize.y - m_Safe.top - m_Safe.bottom)};
}

void UiCanvas::ScreenRect(const UiElement& element, Vec2& min, Vec2& size) const {
    // An element is placed in the rectangle of its nearest ancestor element (or the screen): its
    // anchor is a point of that rectangle (0..1), its offset and its node's position are canvas units
    // from there. Moving a node therefore moves its elements, which is how screens animate.
    const float scale = ScaleFactor();
    const SceneNode* ancestorNode = element.Node().Parent();
    const UiElement* parent = nullptr;
    for (; ancestorNode != nullptr && parent == nullptr; ancestorNode = ancestorNode->Parent())
        parent = ancestorNode->GetComponent<UiElement>();
    Vec2 parentMin{0, 0};
    Vec2 parentSize{static_cast<float>(m_Screen.x), static_cast<float>(m_Screen.y)};
    Vec3 moved = element.Node().WorldPosition();
    if (parent != nullptr) moved = moved - parent->Node().WorldPosition();
    // A filling element spans its parent's whole rectangle (the whole screen at the root); any other
    // is placed in the parent's content rectangle.
    if (element.m_FillScreen) {
        if (parent != nullptr) ScreenRect(*parent, parentMin, parentSize);
    } else {
        ContentRect(parent, parentMin, parentSize);
    }
    const Vec3 nodeScale = element.Node().WorldScale();
    const Vec2 own = element.m_FillScreen ? Vec2{std::max(element.m_Rect.size.x * scale, parentSize.x),
                                                 std::max(element.m_Rect.size.y * scale, parentSize.y)}
                                          : element.m_Rect.size * scale;
    size = {own.x * nodeScale.x, own.y * nodeScale.y};
    const Vec2 centre{
        parentMin.x + element.m_Rect.anchor.x * parentSize.x + (element.m_Rect.offset.x + moved.x) * scale,
        parentMin.y + element.m_Rect.anchor.y * parentSize.y + (element.m_Rect.offset.y + moved.y) * scale};
    min = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f};
}

bool UiCanvas::Covers(const UiElement& element, Vec2 p) const {
    Vec2 min, size;
    ScreenRect(element, min, size);
    return p.x >= min.x && p.x <= min.x + size.x && p.y >= min.y && p.y <= min.y + size.y;
}

bool UiCanvas::ShowsAt(const UiElement& element, Vec2 p) const {
    for (const SceneNode* node = &element.Node(); node != nullptr; node = node->Parent()) {
        const auto* group = node->GetComponent<OpacityGroup>();
        if (group != nullptr && group->Enabled() && group->Alpha() <= 0) return false;
        const auto* clipping = node != &element.Node() ? node->GetComponent<UiElement>() : nullptr;
        if (clipping != nullptr && clipping->m_ClipChildren && !Covers(*clipping, p)) return false;
    }
    return true;
}

void UiCanvas::Raycast(Vec2 p, std::vector<UiElement*>& results) const {
    results.clear();
    for (UiElement* e : m_Elements) {
        if (!e->m_RaycastTarget || !e->IsActiveAndEnabled()) continue;
        if (Covers(*e, p) && ShowsAt(*e, p)) results.push_back(e);
    }
    // Topmost first, ties in registration order. Sorted in place: std::stable_sort takes a heap buffer,
    // and this runs at every touch.
    for (std::size_t i = 1; i < results.size(); ++i) {
        UiElement* e = results[i];
        std::size_t j = i;
        for (; j > 0 && results[j - 1]->m_Order < e->m_Order; --j) results[j] = results[j - 1];
        results[j] = e;
    }
}

void UiCanvas::Register(UiElement& element) {
    m_Elements.push_back(&element);
}

void UiCanvas::Unregister(UiElement& element) {
    m_Elements.erase(std::remove(m_Elements.begin(), m_Elements.end(), &element), m_Elements.end());
}

} // namespace brimful
