#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "cannons/Ball.h"
#include "core/EventsManager.h"
#include "core/GameManager.h"
#include "core/PlayerProgression.h"
#include "levels/LevelsManager.h"
#include "platform/ContentReport.h"
#include "platform/render/AssetLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshView.h"
#include "platform/render/RenderMaterial.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "progress/RealGameTest.h"
#include "screens/ParUI.h"
#include "screens/ShopItem.h"
#include "screens/ShopTab.h"
#include "screens/ShopUI.h"
#include "screens/WalletUIPanel.h"

namespace brimful {
namespace {

constexpr const char* kPages[] = {"Balls", "Lines", "Cannons", "Cups"};

// The real game on a save in memory, with the shop opened from the level map between levels.
class ShopInGameTest : public testing::RealGameTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(OpenAt(3)); // a level that starts between levels, with the wallet up
        session.Frame();
        ASSERT_TRUE(Press("Screens/Wallet/Panel/Map"));
        ASSERT_TRUE(Press("Screens/Map/Panel/Card/Shop"));
        shop = GetScene().FindComponent<ShopUI>();
        ASSERT_NE(shop, nullptr);
    }
    ShopItem& Item(int styleId) {
        for (ShopItem* item : shop->m_Items)
            if (item->m_StyleId == styleId) return *item;
        ADD_FAILURE() << "no style " << styleId;
        return *shop->m_Items.front();
    }
    std::string PathOf(const SceneNode& node) {
        std::string path = node.Name();
        for (const SceneNode* n = node.Parent(); n != nullptr; n = n->Parent()) path = n->Name() + "/" + path;
        return path;
    }
    // A finger on the item's tab, then on the item.
    bool PressItem(int styleId) {
        const ShopItem& item = Item(styleId);
        const std::string page = item.Node().Parent()->Name();
        return Press("Screens/Shop/Panel/Card/Tabs/" + page) && Press(PathOf(item.Node()));
    }
    RenderMaterial& Material(const char* name) { return *GetScene().Get<AssetLibrary>().FindMaterial(name); }
    std::string WalletCoins() {
        return std::string(GetScene().FindComponent<WalletUIPanel>()->m_CoinsText->Text());
    }
    void Refill(int coins, int stars) {
        Store().SetInt("Coins", coins);
        Store().SetInt("Stars", stars);
        shop->Open(); // shown afresh
    }
    // The looks every piece drawn in the material wears.
    std::set<std::string> LooksIn(const RenderMaterial& material) {
        std::vector<MeshView*> meshes;
        GetScene().FindComponents(meshes);
        std::set<std::string> looks;
        for (const MeshView* mesh : meshes)
            if (mesh->m_Material == &material) looks.insert(mesh->m_Mesh);
        return looks;
    }

    // Found at the end of SetUp and borrowed from the scene; the tests don't delete it.
    ShopUI* shop = nullptr;
};

TEST_F(ShopInGameTest, BuyingAStylePaysItsPriceWearsItAndTheWalletShowsTheSave) {
    Refill(500, 0);
    const ShopItem& sun = Item(2);
    ASSERT_FALSE(shop->IsOwned(sun));
    ASSERT_TRUE(PressItem(2));
    EXPECT_EQ(Store().GetInt("Coins"), 500 - sun.m_Price);
    EXPECT_TRUE(shop->IsOwned(sun));
    EXPECT_TRUE(shop->IsChosen(sun));
    EXPECT_TRUE(ColorRgba::Same(Material("Ball").BaseColor(), sun.m_Color));
    EXPECT_EQ(WalletCoins(), std::to_string(Store().GetInt("Coins")));
    EXPECT_EQ(sun.m_PriceText->Text(), "IN USE");
    // Pressed again it is worn, not paid twice.
    ASSERT_TRUE(PressItem(2));
    EXPECT_EQ(Store().GetInt("Coins"), 500 - sun.m_Price);
}

TEST_F(ShopInGameTest, AStyleThatNeedsStarsOrMoreCoinsThanOwnedIsNotSold) {
    struct Case {
        int style, coins, stars;
        bool sold;
    };
    const Case cases[] = {{3, 1000, 0, false},     {3, 1000, 6, true},      {2, 299, 0, false},
                          {2, 300, 0, true},       {13, 1000, 8, false},    {13, 1000, 9, true},
                          {25, 17000, 119, false}, {25, 16999, 120, false}, {25, 17000, 120, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "style " << c.style << " coins " << c.coins << " stars " << c.stars);
        Refill(c.coins, c.stars);
        ASSERT_TRUE(PressItem(c.style));
        EXPECT_EQ(shop->IsOwned(Item(c.style)), c.sold);
        EXPECT_EQ(Store().GetInt("Coins"), c.sold ? c.coins - Item(c.style).m_Price : c.coins);
        EXPECT_EQ(Item(c.style).m_LockMark->ActiveSelf(), !c.sold && c.stars < Item(c.style).m_StarsNeeded);
    }
}

// A style of each kind, bought, dresses the game: the balls as they are spawned, the lines, every
// cannon's barrel and every cup's walls, on every level that follows.
TEST_F(ShopInGameTest, TheStylesWornDressEveryLevelThatFollows) {
    Refill(100000, 183);
    const int styles[] = {5, 16, 23, 32}; // striped balls, rope lines, rocket cannons, gold cups
    for (const int style : styles) ASSERT_TRUE(PressItem(style)) << style;
    EXPECT_EQ(Store().GetInt("BallStyle"), 5);
    EXPECT_EQ(Store().GetInt("LineStyle"), 16);
    EXPECT_EQ(Store().GetInt("CannonStyle"), 23);
    EXPECT_EQ(Store().GetInt("CupStyle"), 32);
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        EventsManager::Instance->OnGoNextLevel(); // the colour changer picks new colours each switch
        session.Frame();
        EXPECT_TRUE(ColorRgba::Same(Material("Ball").BaseColor(), Item(5).m_Color));
        EXPECT_TRUE(ColorRgba::Same(Material("Line").BaseColor(), Item(16).m_Color));
        EXPECT_EQ(Material("Line").Texture(), "rope");
        EXPECT_EQ(LooksIn(Material("Cannon")), std::set<std::string>{"cannon-rocket"});
        EXPECT_EQ(LooksIn(Material("Cup")), std::set<std::string>{"wall-gold"});
        EXPECT_TRUE(ColorRgba::Same(Material("Cup").BaseColor(), Item(32).m_Color));
    }
    // Balls put into play wear the ball style.
    std::vector<Ball*> balls;
    GetScene().FindComponents(balls);
    ASSERT_FALSE(balls.empty());
    for (Ball* ball : balls) {
        EventsManager::Instance->OnBallSpawned(*ball);
        EXPECT_EQ(ball->m_MeshView->m_Mesh, "ball-stripe");
    }
    // The free styles take the game back to its own looks.
    for (const int style : {1, 11, 21, 31}) ASSERT_TRUE(PressItem(style)) << style;
    EXPECT_EQ(Material("Line").Texture(), "");
    EXPECT_EQ(LooksIn(Material("Cannon")), std::set<std::string>{"cannon"});
    EXPECT_EQ(LooksIn(Material("Cup")), std::set<std::string>{"box"});
    EventsManager::Instance->OnBallSpawned(*balls.front());
    EXPECT_EQ(balls.front()->m_MeshView->m_Mesh, "circle");
}

TEST_F(ShopInGameTest, AChosenStyleTheSaveNeverBoughtIsNotWorn) {
    Store().SetInt("BallStyle", 3); // mint: not among the level's own ball colours
    Store().SetInt("CannonStyle", 25);
    EventsManager::Instance->OnGoNextLevel();
    session.Frame();
    EXPECT_FALSE(ColorRgba::Same(Material("Ball").BaseColor(), Item(3).m_Color));
    EXPECT_EQ(LooksIn(Material("Cannon")), std::set<std::string>{"cannon"});
}

TEST_F(ShopInGameTest, EachTabShowsItsOwnPageOfOneKind) {
    ASSERT_EQ(shop->m_Pages.size(), std::size(kPages));
    std::set<ShopKind> kinds;
    for (std::size_t page = 0; page < std::size(kPages); ++page) {
        SCOPED_TRACE(kPages[page]);
        ASSERT_TRUE(Press(std::string("Screens/Shop/Panel/Card/Tabs/") + kPages[page]));
        EXPECT_EQ(shop->OpenPage(), static_cast<int>(page));
        for (std::size_t other = 0; other < shop->m_Pages.size(); ++other)
            EXPECT_EQ(shop->m_Pages[other]->ActiveSelf(), other == page);
        for (const ShopTab* tab : shop->m_Tabs)
            EXPECT_EQ(tab->m_OpenMark->ActiveSelf(), tab->m_Page == static_cast<int>(page));
        std::set<ShopKind> onPage;
        for (const ShopItem* item : shop->m_Items)
            if (item->Node().Parent() == shop->m_Pages[page]) onPage.insert(item->Kind());
        EXPECT_EQ(onPage.size(), 1u);
        kinds.insert(onPage.begin(), onPage.end());
    }
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_GE(shop->m_Items.size(), 20u);
}

// What a player earns by winning every level once, buying nothing: the first-run coins and each
// level's reward.
// The most coins a player who buys nothing holds after the first `levels` levels: every win's
// reward and every par's bonus.
int CoinsAfter(int levels) {
    int coins = 0;
    const PlayerProgression& record = *PlayerProgression::Instance;
    for (const auto& initial : record.InitialValues())
        if (initial.m_Key == record.m_CoinsID) coins = initial.m_Value;
    for (int n = 1; n <= levels; ++n) coins += GameManager::CoinsReward(n) + ParUI::Bonus(n);
    return coins;
}

// The whole shop is a goal for the whole campaign: out of reach until its last few levels, within
// reach at its end.
TEST_F(ShopInGameTest, TheWholeShopIsAffordableOnlyNearTheEndOfTheCampaign) {
    const int levels = GetScene().FindComponent<LevelsManager>()->LevelCount();
    ASSERT_GT(levels, 10);
    const int total = shop->TotalPrice();
    EXPECT_LE(total, CoinsAfter(levels)) << "a play-through cannot buy everything";
    EXPECT_GT(total, CoinsAfter(levels - 6)) << "everything is bought before the last chapter";
    // And the stars the dearest styles ask for are ones a campaign gives.
    for (const ShopItem* item : shop->m_Items)
        EXPECT_LE(item->m_StarsNeeded, 3 * levels * 2 / 3) << item->m_StyleId;
}

struct ScreenShape {
    const char* name;
    Vec2 css;
    float ratio; // device pixels per CSS pixel
};

class ShopFitTest : public ShopInGameTest, public ::testing::WithParamInterface<ScreenShape> {};

// On a small phone and a tall one every page's items and the tabs lie inside the card and the
// screen, none over another, each as large as a fingertip.
TEST_P(ShopFitTest, EveryPageFitsTheScreenWithFingerSizedItems) {
    const ScreenShape shape = GetParam();
    const Vec2Int drawable{static_cast<int>(std::lround(shape.css.x * shape.ratio)),
                           static_cast<int>(std::lround(shape.css.y * shape.ratio))};
    UiCanvas& canvas = GetScene().Get<UiCanvas>();
    GetScene().Get<Camera>().SetScreenSize(drawable);
    canvas.SetScreenSize(drawable);
    canvas.SetPixelsPerCssPixel(shape.ratio);
    session.Frame();
    struct Rect {
        Vec2 min, max;
        bool Inside(const Rect& o) const {
            return min.x >= o.min.x - 0.5f && min.y >= o.min.y - 0.5f && max.x <= o.max.x + 0.5f &&
                   max.y <= o.max.y + 0.5f;
        }
        bool Overlaps(const Rect& o) const {
            return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
        }
    };
    const auto rectOf = [&](const SceneNode& node) {
        Vec2 min, size;
        canvas.ScreenRect(*node.GetComponent<UiElement>(), min, size);
        return Rect{min, min + size};
    };
    const Rect screen{{0, 0}, {static_cast<float>(drawable.x), static_cast<float>(drawable.y)}};
    const Rect card = rectOf(*GetScene().FindPath("Screens/Shop/Panel/Card"));
    EXPECT_TRUE(card.Inside(screen));
    std::vector<std::pair<std::string, Rect>> buttons;
    for (const ShopTab* tab : shop->m_Tabs) buttons.emplace_back(PathOf(tab->Node()), rectOf(tab->Node()));
    buttons.emplace_back("close", rectOf(*GetScene().FindPath("Screens/Shop/Panel/Card/Close")));
    for (std::size_t page = 0; page < shop->m_Pages.size(); ++page) {
        shop->ShowPage(static_cast<int>(page));
        std::vector<std::pair<std::string, Rect>> shown = buttons;
        for (const ShopItem* item : shop->m_Items)
            if (item->Node().ActiveInHierarchy())
                shown.emplace_back(PathOf(item->Node()), rectOf(item->Node()));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto& [name, rect] = shown[i];
            EXPECT_TRUE(rect.Inside(card)) << name;
            const float cssWidth = (rect.max.x - rect.min.x) / shape.ratio;
            const float cssHeight = (rect.max.y - rect.min.y) / shape.ratio;
            EXPECT_GE(std::min(cssWidth, cssHeight), 48.0f) << name; // a fingertip
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(rect.Overlaps(shown[j].second)) << name << " and " << shown[j].first;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ShopFitTest,
                         ::testing::Values(ScreenShape{"Small360x640", {360, 640}, 3.0f},
                                           ScreenShape{"TwentyByNine", {412, 915}, 2.625f},
                                           ScreenShape{"NineBySixteen", {1080, 1920}, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimful
