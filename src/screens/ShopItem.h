#pragma once

#include "platform/TextBuffer.h"
#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class ShopUI;
class TextLabel;
class UiImage;

// One style on sale in the shop: a colour for the balls or for the drawn lines, bought with coins
// once the player holds enough stars. Its list, prices and star marks are content.
class ShopItem : public Component {
    BRIMFUL_COMPONENT(ShopItem)
public:
    int m_StyleId = 0;          // unique in the shop; the save keeps the ids owned and chosen
    bool m_IsLineStyle = false; // false: a ball style
    ColorRgba m_Color{1, 1, 1, 1};
    int m_Price = 0;       // coins
    int m_StarsNeeded = 0; // stars owned before it can be bought
    UiImage* m_Swatch = nullptr;
    TextLabel* m_PriceText = nullptr;
    SceneNode* m_LockMark = nullptr;   // shown while too few stars are owned
    SceneNode* m_ChosenMark = nullptr; // shown on the style in use
    ShopUI* m_Shop = nullptr;

    void Describe(FieldVisitor& v) override;
    // Bound to the item's button.
    void Press();
    void Show(bool owned, bool chosen, bool unlocked);

private:
    TextBuffer m_TextBuffer;
};

} // namespace brimful
