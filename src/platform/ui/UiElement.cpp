/*
 * Lists an element's fields for the visitor and keeps the element in the canvas's list, which
 * Raycast searches, only while it is enabled.
 */
#include "platform/ui/UiElement.h"

#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"

namespace brimful {

void UiElement::Describe(FieldVisitor& v) {
    v.Visit("m_Anchor", m_Rect.anchor);
    v.Visit("m_Offset", m_Rect.offset);
    v.Visit("m_Size", m_Rect.size);
    v.Visit("m_RaycastTarget", m_RaycastTarget);
    v.Visit("m_Order", m_Order);
    v.Visit("m_ClipChildren", m_ClipChildren);
    v.Visit("m_FillScreen", m_FillScreen);
}

void UiElement::OnEnabled() {
    GetScene().Get<UiCanvas>().Register(*this);
}

// An override must call this too, or the canvas keeps its pointer.
void UiElement::OnDisabled() {
    GetScene().Get<UiCanvas>().Unregister(*this);
}

} // namespace brimful
