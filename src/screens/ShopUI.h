#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"
#include "screens/ShopItem.h"

namespace brimful {

class Ball;
class Level;
class MeshView;
class RenderMaterial;
class ShopTab;
class TextLabel;

// The shop, reached from the level map: styles for the balls, the lines, the cannons and the cups,
// a page of each, bought with coins (some only once enough stars are owned). What is owned and
// which style of each kind is worn are kept in the save; the worn styles dress the game on every
// level switch and at once on a purchase: their colours go to the materials of balls, lines,
// barrels and cup walls, their looks to every ball as it is spawned, to the lines' pattern and to
// every barrel and cup wall of the levels.
class ShopUI : public Component {
    BRIMFUL_COMPONENT(ShopUI)
public:
    static constexpr std::string_view kOwnedPrefix = "ShopOwned"; // "ShopOwned3" = 1 once bought
    static constexpr std::string_view kBallStyleKey = "BallStyle";
    static constexpr std::string_view kLineStyleKey = "LineStyle";
    static constexpr std::string_view kCannonStyleKey = "CannonStyle";
    static constexpr std::string_view kCupStyleKey = "CupStyle";
    static std::string_view StyleKey(ShopKind kind);
    // What a kind is drawn as before any style is worn.
    static std::string_view PlainLook(ShopKind kind);

    SceneNode* m_Panel = nullptr;
    std::vector<ShopItem*> m_Items;
    TextLabel* m_CoinsText = nullptr;
    RenderMaterial* m_BallMaterial = nullptr;
    RenderMaterial* m_LineMaterial = nullptr;
    RenderMaterial* m_CannonMaterial = nullptr; // the barrels'
    RenderMaterial* m_CupMaterial = nullptr;    // the cups' walls
    std::vector<SceneNode*> m_Pages;
    std::vector<ShopTab*> m_Tabs;

    void Describe(FieldVisitor& v) override;
    void Open();
    void Close();
    void ShowPage(int page);
    int OpenPage() const { return m_OpenPage; }
    // Buys the item when it is unlocked and affordable; uses it when owned.
    void OnItemPressed(ShopItem& item);
    bool IsOwned(const ShopItem& item) const;
    bool IsChosen(const ShopItem& item) const;
    // The owned style chosen for the kind, or null while the game wears its own.
    const ShopItem* Worn(ShopKind kind) const;
    // Coins for everything on sale.
    int TotalPrice() const;

protected:
    void OnEnabled() override;

private:
    void OnLevelChange(Level& level);
    void OnBallSpawned(Ball& ball);
    void Refresh();
    void ApplyChosenStyles();
    void Dress(RenderMaterial* material, const ShopItem& item);
    std::string_view OwnedKey(int styleId);

    int m_OpenPage = 0;
    std::string m_BallLook; // worn by every ball spawned; empty while no ball style is worn
    std::vector<MeshView*> m_Meshes;
    TextBuffer m_TextBuffer;
    TextBuffer m_KeyBuffer;
};

} // namespace brimful
