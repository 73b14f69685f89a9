#pragma once

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

// A rectangle of the screen in canvas units, placed relative to an anchor point of the screen.
struct UiRect {
    Vec2 anchor{0.5f, 0.5f}; // 0..1 of the screen, bottom-left origin
    Vec2 offset;             // centre relative to the anchor, canvas units
    Vec2 size{100, 100};     // canvas units
};

// A user-interface element: something on the canvas that can be under a finger.
class UiElement : public Component {
    BRIMFUL_COMPONENT(UiElement)
public:
    UiRect m_Rect;
    bool m_RaycastTarget = true;
    int m_Order = 0;             // higher draws on top and is hit first
    bool m_ClipChildren = false; // elements below it are drawn only inside its rectangle
    bool m_FillScreen = false;   // covers its parent's whole rectangle (the screen), at least its size

    void Describe(FieldVisitor& v) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace brimful
