/*
 * Plays the shop inside the running game and checks what a press on an item does to the save, to
 * the materials and to the texts on screen. SetUp walks from a level through the map card into the
 * shop, and each test then sets or spends the balance in the save. Results are read back from
 * three places, the store, the shop's own answers and the shared materials, so they have to agree.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EventsManager.h"
#include "platform/ContentReport.h"
#include "platform/render/AssetLibrary.h"
#include "platform/render/RenderMaterial.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "progress/RealGameTest.h"
#include "screens/ShopItem.h"
#include "screens/ShopUI.h"
#include "screens/WalletUIPanel.h"

namespace brimful {
namespace {

// The real game on a save in memory, with the shop opened from the level map between levels.
class ShopInGameTest : public testing::RealGameTest {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp and gtest skips the test body, so the tests can count on
        // an open shop card.
        ASSERT_NO_FATAL_FAILURE(OpenAt(3)); // a level that starts between levels, with the wallet up
        session.Frame();
        ASSERT_TRUE(Press("Screens/Wallet/Panel/Map"));
        // The shop button sits on the map card, so the map has to be opened first.
        ASSERT_TRUE(Press("Screens/Map/Panel/Card/Shop"));
        shop = GetScene().FindComponent<ShopUI>();
    }
    bool PressItem(int index) { return Press("Screens/Shop/Panel/Card/Items/Item" + std::to_string(index)); }
    ShopItem& Item(int index) {
        return *GetScene()
                    .FindPath("Screens/Shop/Panel/Card/Items/Item" + std::to_string(index))
                    ->GetComponent<ShopItem>();
    }
    // Read from the material, not from the shop, so a style marked as chosen but not painted fails
    // the test.
    ColorRgba BallColor() { return GetScene().Get<AssetLibrary>().FindMaterial("Ball")->BaseColor(); }
    ColorRgba LineColor() { return GetScene().Get<AssetLibrary>().FindMaterial("Line")->BaseColor(); }
    std::string WalletCoins() {
        return std::string(GetScene().FindComponent<WalletUIPanel>()->m_CoinsText->Text());
    }
    // Sets the balance only: styles already bought stay owned and chosen.
    void Refill(int coins, int stars) {
        Store().SetInt("Coins", coins);
        Store().SetInt("Stars", stars);
        shop->Open(); // shown afresh
    }

    // Found at the end of SetUp and borrowed from the scene; the tests don't delete it.
    ShopUI* shop = nullptr;
};

TEST_F(ShopInGameTest, BuyingAStylePaysItsPriceWearsItAndTheWalletShowsTheSave) {
    ASSERT_NE(shop, nullptr);
    Refill(500, 0);
    const ShopItem& sun = Item(1);
    ASSERT_FALSE(shop->IsOwned(sun));
    ASSERT_TRUE(PressItem(1));
    EXPECT_EQ(Store().GetInt("Coins"), 500 - sun.m_Price);
    EXPECT_TRUE(shop->IsOwned(sun));
    EXPECT_TRUE(shop->IsChosen(sun));
    EXPECT_TRUE(ColorRgba::Same(BallColor(), sun.m_Color));
    EXPECT_EQ(WalletCoins(), std::to_string(Store().GetInt("Coins")));
    EXPECT_EQ(sun.m_PriceText->Text(), "IN USE");
    // Pressed again it is worn, not paid twice.
    ASSERT_TRUE(PressItem(1));
    EXPECT_EQ(Store().GetInt("Coins"), 500 - sun.m_Price);
}

TEST_F(ShopInGameTest, AStyleThatNeedsStarsOrMoreCoinsThanOwnedIsNotSold) {
    struct Case {
        int item, coins, stars;
        bool sold;
    };
    // Each item's refused case comes before its sold one, because a sold style stays owned through
    // the next Refill. The pairs sit on the limits: item 2 is refused at 249 coins and sold at
    // 250, item 6 is refused with 8 stars and sold with 9.
    const Case cases[] = {{3, 1000, 0, false}, {3, 1000, 6, true},  {2, 249, 0, false},
                          {2, 250, 0, true},   {6, 1000, 8, false}, {6, 1000, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "item " << c.item << " coins " << c.coins << " stars " << c.stars);
        Refill(c.coins, c.stars);
        // The press lands even when the sale is refused; the refusal shows in the ownership and
        // the untouched coins.
        ASSERT_TRUE(PressItem(c.item));
        EXPECT_EQ(shop->IsOwned(Item(c.item)), c.sold);
        EXPECT_EQ(Store().GetInt("Coins"), c.sold ? c.coins - Item(c.item).m_Price : c.coins);
        // The lock stands for missing stars alone: item 2 at 249 coins is refused but shows no
        // lock.
        EXPECT_EQ(Item(c.item).m_LockMark->ActiveSelf(), !c.sold && c.stars < Item(c.item).m_StarsNeeded);
    }
}

TEST_F(ShopInGameTest, TheChosenStylesStayOnEveryLevel) {
    // Must cover both purchases: item 2 takes 250, which leaves 750 for item 5.
    Refill(1000, 0);
    ASSERT_TRUE(PressItem(2)); // a ball style
    ASSERT_TRUE(PressItem(5)); // a line style
    const ColorRgba ball = Item(2).m_Color;
    const ColorRgba line = Item(5).m_Color;
    for (int level = 0; level < 5; ++level) {
        EventsManager::Instance->OnGoNextLevel(); // the colour changer picks new colours each switch
        session.Frame();
        EXPECT_TRUE(ColorRgba::Same(BallColor(), ball)) << level;
        EXPECT_TRUE(ColorRgba::Same(LineColor(), line)) << level;
    }
    EXPECT_EQ(Store().GetInt("BallStyle"), Item(2).m_StyleId);
    EXPECT_EQ(Store().GetInt("LineStyle"), Item(5).m_StyleId);
}

TEST_F(ShopInGameTest, AChosenStyleTheSaveNeverBoughtIsNotWorn) {
    // Written straight to the store, so the style is chosen without being owned.
    Store().SetInt("BallStyle", Item(2).m_StyleId); // mint: not among the level's own ball colours
    EventsManager::Instance->OnGoNextLevel();
    session.Frame();
    EXPECT_FALSE(ColorRgba::Same(BallColor(), Item(2).m_Color));
}

} // namespace
} // namespace brimful
