#include <gtest/gtest.h>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "input/SplinesDrawer.h"
#include "progress/RealGameTest.h"
#include "screens/BannerPop.h"
#include "screens/LevelMapUI.h"
#include "screens/TitleUI.h"

namespace brimful {
namespace {

// The real game booted as a new player meets it: the first run's title is not marked seen.
class TitleInGameTest : public testing::RealGameTest {
protected:
    // Boots at the level, with level 1 already started in the save or not.
    void BootAt(int level, bool startedBefore) {
        ContentReport report;
        ASSERT_TRUE(runtime.Open(report));
        if (startedBefore) Store().SetInt(PlayerProgression::kFirstLevelStartedKey, 1);
        session.ShowTitle();
        ASSERT_TRUE(session.Boot(level));
        session.Frame();
        title = GetScene().FindComponent<TitleUI>();
        ASSERT_NE(title, nullptr);
    }
    TitleUI* title = nullptr;
};

TEST_F(TitleInGameTest, AFirstRunOpensOnTheTitleAndOneTapPlaysLevel1) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1, false));
    EXPECT_TRUE(title->IsShown()) << "the title is there from the game's first frame";
    // Within a second the name has popped up and stands at its size.
    for (int i = 0; i < 60; ++i) session.Frame();
    EXPECT_FALSE(title->m_Name->IsPopping());
    EXPECT_EQ(title->m_Name->Node().LocalScale().x, 1.0f);

    ASSERT_TRUE(Press("Screens/Title/Panel"));
    EXPECT_FALSE(title->IsShown());
    EXPECT_TRUE(PlayerProgression::Instance->HasStartedFirstLevel());
    // The tap was the title's: it drew nothing and fired nothing.
    EXPECT_TRUE(GetScene().FindComponent<SplinesDrawer>()->SpawnedSplineLines().empty());
    // Level 1 is there to play, with the wallet, the map and the settings in reach.
    EXPECT_EQ(Store().GetInt("CurrentLevel"), 1);
    EXPECT_TRUE(Press("Screens/Settings/Panel/Gear"));
    ASSERT_TRUE(Press("Screens/Wallet/Panel/Map"));
    EXPECT_TRUE(GetScene().FindComponent<LevelMapUI>()->m_Panel->ActiveSelf());
}

TEST_F(TitleInGameTest, TheTitleNeverComesBackOnceLevel1HasBeenStarted) {
    struct Case {
        const char* what;
        int level;
        bool startedBefore;
    };
    const Case cases[] = {{"level 1 started before", 1, true}, {"a later level, never marked", 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRuntime other(Options(), nullptr, nullptr);
        PlaySession otherSession(other);
        ContentReport report;
        ASSERT_TRUE(other.Open(report));
        if (c.startedBefore) other.Store().SetInt(PlayerProgression::kFirstLevelStartedKey, 1);
        otherSession.ShowTitle();
        ASSERT_TRUE(otherSession.Boot(c.level));
        for (int i = 0; i < 3; ++i) otherSession.Frame();
        const TitleUI* shown = other.GetEngine().CurrentScene()->FindComponent<TitleUI>();
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->IsShown());
    }
}

TEST_F(TitleInGameTest, Level1StartedUnderTheTitleCountsAsStarted) {
    ASSERT_NO_FATAL_FAILURE(BootAt(1, false));
    ASSERT_TRUE(title->IsShown());
    EventsManager::Instance->OnGameStarted();
    EXPECT_FALSE(title->IsShown());
    EXPECT_TRUE(PlayerProgression::Instance->HasStartedFirstLevel());
    // A later level switch never brings it back.
    EventsManager::Instance->OnGoNextLevel();
    session.Frame();
    EXPECT_FALSE(title->IsShown());
}

} // namespace
} // namespace brimful
