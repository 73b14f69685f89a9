#pragma once

#include <string_view>
#include <vector>

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class Level;
class RenderMaterial;
class ShopItem;
class TextLabel;

// The shop, reached from the level map: ball and line styles bought with coins (some only once
// enough stars are owned). What is owned and which style is in use are kept in the save, and the
// chosen colours are given to the ball and line materials on every level switch.
class ShopUI : public Component {
    BRIMFUL_COMPONENT(ShopUI)
public:
    static constexpr std::string_view kOwnedPrefix = "ShopOwned"; // "ShopOwned3" = 1 once bought
    static constexpr std::string_view kBallStyleKey = "BallStyle";
    static constexpr std::string_view kLineStyleKey = "LineStyle";

    SceneNode* m_Panel = nullptr;
    std::vector<ShopItem*> m_Items;
    TextLabel* m_CoinsText = nullptr;
    RenderMaterial* m_BallMaterial = nullptr;
    RenderMaterial* m_LineMaterial = nullptr;

    void Describe(FieldVisitor& v) override;
    void Open();
    void Close();
    // Buys the item when it is unlocked and affordable; uses it when owned.
    void OnItemPressed(ShopItem& item);
    bool IsOwned(const ShopItem& item) const;
    bool IsChosen(const ShopItem& item) const;

protected:
    void OnEnabled() override;

private:
    void OnLevelChange(Level& level);
    void Refresh();
    void ApplyChosenStyles();
    std::string_view OwnedKey(int styleId);

    TextBuffer m_TextBuffer;
    TextBuffer m_KeyBuffer;
};

} // namespace brimful
