/*
 * Checks the gauge that compares the balls caught in a level with its record once every cup is
 * complete. Build wires the comparer to a panel, label, slider and indicator and announces the
 * level on the bus; the tests then feed cups, raise bus events and run frames. Showing and hiding
 * happen at once with the event, while the percent follows on the next frame, so a check on a new
 * percent comes after world.Frame().
 */
#include <gtest/gtest.h>

#include "levels/LevelRig.h"
#include "levels/PerformanceComparer.h"

namespace brimful {
namespace {

using testing::LevelRig;
using testing::PieceWorld;

class PerformanceComparerTest : public ::testing::Test {
protected:
    PieceWorld world;
    LevelRig rig{world};
    LevelRig::Parts parts;
    PerformanceComparer* comparer = nullptr;
    SceneNode* panel = nullptr;
    TextLabel* text = nullptr;
    SliderControl* slider = nullptr;
    SceneNode* indicator = nullptr;

    // The default target of 100 lies above the largest feed in the tests that use it (55 balls),
    // so the cup cannot complete by itself and those tests raise OnAllCupsCompleted by hand.
    void Build(int record, int cupTarget = 100) {
        parts = rig.MakeLevel("Level");
        parts.level->m_RecordScore = record;
        rig.MakeCup(parts, cupTarget, cupTarget + 10);
        SceneNode& hud = world.Node("Hud");
        comparer = &hud.AddComponent<PerformanceComparer>();
        panel = &world.Node("Panel", &hud);
        comparer->m_ComparerParent = panel;
        comparer->m_PercentText = &panel->AddComponent<TextLabel>();
        comparer->m_Slider = &panel->AddComponent<SliderControl>();
        indicator = &world.Node("Indicator", panel);
        comparer->m_IndicatorTransform = indicator;
        text = comparer->m_PercentText;
        slider = comparer->m_Slider;
        world.Start();
        parts.level->EnableLevel();
        world.bus->OnLevelsChange(*parts.level);
        world.Frame();
    }
    Cup& TheCup() { return *parts.level->Cups().front(); }
};

struct GaugeCase {
    int record;
    int balls;
    const char* text;
    float slider;
};

class GaugeTest : public PerformanceComparerTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeTest, PercentOfTheRecordIsShownTruncatedAndReaches100WhenTheRecordIsMet) {
    const GaugeCase c = GetParam();
    Build(c.record);
    world.bus->OnAllCupsCompleted();
    rig.Feed(TheCup(), c.balls);
    world.Frame();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(text->Text(), c.text);
    EXPECT_FLOAT_EQ(slider->Value(), c.slider);
}

// The text is cut down, not rounded, and the slider stops at 1: 39 of 40 is 0.975, shown as 97%,
// and 55 of 40 is 137% on a full slider. A record of 0 counts as met even with no balls. 50 balls
// against a record of 1 would be 5000%, but the text is held at 999%.
INSTANTIATE_TEST_SUITE_P(Records, GaugeTest,
                         ::testing::Values(GaugeCase{40, 10, "25%", 0.25f}, GaugeCase{40, 39, "97%", 0.975f},
                                           GaugeCase{40, 40, "100%", 1.0f}, GaugeCase{40, 55, "137%", 1.0f},
                                           GaugeCase{0, 0, "100%", 1.0f}, GaugeCase{3, 1, "33%", 1.0f / 3.0f},
                                           GaugeCase{1, 50, "999%", 1.0f}),
                         [](const auto& info) {
                             return "Record" + std::to_string(info.param.record) + "Balls" +
                                    std::to_string(info.param.balls);
                         });

TEST_F(PerformanceComparerTest, GaugeStaysHiddenUntilEveryCupIsCompleteThenStartsFromZero) {
    Build(40, 2);
    EXPECT_FALSE(panel->ActiveSelf());
    rig.Feed(TheCup(), 1);
    world.Frame();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(text->Text().empty());
    rig.Feed(TheCup(), 1); // completes the level's only cup
    // The panel opens within the feed, before a frame runs, and starts from 0% although the cup
    // already holds 2 balls. The next frame catches up: 2 of 40 is 5%.
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_EQ(text->Text(), "0%");
    EXPECT_EQ(slider->Value(), 0.0f);
    EXPECT_NEAR(indicator->WorldRotation().ZDegrees(), 90.0f, 1e-3f);
    world.Frame();
    EXPECT_EQ(text->Text(), "5%");
}

TEST_F(PerformanceComparerTest, WinHidesTheGaugeButItKeepsFollowingTheCupsUntilTheLevelChanges) {
    Build(40);
    world.bus->OnAllCupsCompleted();
    rig.Feed(TheCup(), 4);
    world.Frame();
    ASSERT_EQ(text->Text(), "10%");
    world.bus->OnLevelWon(4, 0);
    EXPECT_FALSE(panel->ActiveSelf());
    rig.Feed(TheCup(), 4);
    world.Frame();
    EXPECT_EQ(text->Text(), "20%");
    world.bus->OnLevelsChange(*parts.level);
    // The cup has now been fed 12 balls, which would read 30%. The text staying at 20% shows that
    // the level change ended the updates, even though the same level was announced.
    rig.Feed(TheCup(), 4);
    world.Frame();
    EXPECT_EQ(text->Text(), "20%");
    EXPECT_FALSE(comparer->IsLive());
}

TEST_F(PerformanceComparerTest, RestartHidesTheGaugeUntilEveryCupIsCompleteAgain) {
    Build(40, 2);
    rig.Feed(TheCup(), 2);
    ASSERT_TRUE(panel->ActiveSelf());
    world.bus->OnLevelRestart();
    parts.level->RestartLevel();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(comparer->IsLive());
    // One ball is short of the target of 2, so the gauge stays hidden only if the restart cleared
    // the balls fed before it.
    rig.Feed(TheCup(), 1);
    world.Frame();
    EXPECT_FALSE(panel->ActiveSelf());
    rig.Feed(TheCup(), 1);
    EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(PerformanceComparerTest, ALevelWonEarlierInTheRunDoesNotShowTheGaugeForTheNextLevelsFirstCup) {
    Build(40, 1);
    rig.Feed(TheCup(), 1); // the first level is complete and stays so while the next one plays
    world.bus->OnLevelWon(1, 0);
    LevelRig::Parts next = rig.MakeLevel("Next");
    Cup& left = rig.MakeCup(next, 2, 10, {-5, 0, 0});
    Cup& right = rig.MakeCup(next, 2, 10, {5, 0, 0});
    parts.level->DisableLevel();
    next.level->EnableLevel();
    world.bus->OnLevelsChange(*next.level);
    world.Frame();

    // The left cup completes alone here; the finished first level must not stand in for the right
    // one.
    rig.Feed(left, 2);
    world.Frame();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(comparer->IsLive());
    rig.Feed(right, 2);
    EXPECT_TRUE(panel->ActiveSelf());
}

} // namespace
} // namespace brimful
