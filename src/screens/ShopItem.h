#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/TextBuffer.h"
#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class ShopUI;
class TextLabel;
class UiImage;

// What a style dresses: the balls, the drawn lines, the cannons' barrels or the cups' walls.
enum class ShopKind : std::uint8_t { Ball, Line, Cannon, Cup };
inline constexpr int kShopKinds = 4;

// One style on sale in the shop: a colour and a look for one kind of thing in play, bought with
// coins once the player holds enough stars. Its list, prices and star marks are content.
class ShopItem : public Component {
    BRIMFUL_COMPONENT(ShopItem)
public:
    int m_StyleId = 0;           // unique in the shop; the save keeps the ids owned and chosen
    std::string m_Kind = "ball"; // "ball", "line", "cannon" or "cup"
    ColorRgba m_Color{1, 1, 1, 1};
    // The mesh a ball, barrel or cup wall is drawn as, or a line's pattern ("" for its plain look).
    std::string m_Look;
    int m_Price = 0;       // coins
    int m_StarsNeeded = 0; // stars owned before it can be bought
    UiImage* m_Swatch = nullptr;
    TextLabel* m_PriceText = nullptr;
    SceneNode* m_LockMark = nullptr;   // shown while too few stars are owned
    SceneNode* m_ChosenMark = nullptr; // shown on the style in use
    ShopUI* m_Shop = nullptr;

    static std::optional<ShopKind> KindNamed(std::string_view name);
    ShopKind Kind() const { return KindNamed(m_Kind).value_or(ShopKind::Ball); }

    void Describe(FieldVisitor& v) override;
    // Bound to the item's button.
    void Press();
    void Show(bool owned, bool chosen, bool unlocked);

private:
    TextBuffer m_TextBuffer;
};

} // namespace brimful
