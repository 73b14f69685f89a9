#pragma once

#include "platform/scene/Component.h"

namespace brimful {

class ShopUI;

// A tab along the top of the shop's card: opens its page of styles, and is marked while open.
class ShopTab : public Component {
    BRIMFUL_COMPONENT(ShopTab)
public:
    int m_Page = 0;
    SceneNode* m_OpenMark = nullptr;
    ShopUI* m_Shop = nullptr;

    void Describe(FieldVisitor& v) override;
    // Bound to the tab's button.
    void Press();
    void Show(bool open);
};

} // namespace brimful
