/*
 * Loses real levels and reads the title and shortfall on the lose panel. One test presses without
 * drawing, so the cups catch nothing; the other replays level 1's solution against a cup whose
 * demand is raised just past what it catches.
 */
#include <gtest/gtest.h>

#include <string>

#include "levels/Level.h"
#include "pieces/Cup.h"
#include "platform/ui/TextLabel.h"
#include "progress/RealGameTest.h"
#include "screens/LostUIPanel.h"

namespace brimful {
namespace {

// The real game lost on purpose: the lose panel says how far each cup fell short.
class LosePanelShortfallTest : public testing::RealGameTest {
protected:
    // Its assertions end only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
    // as well.
    void PlayAndLose(const InputScript& script) {
        session.Play(script);
        ASSERT_TRUE(session.Decided());
        ASSERT_FALSE(session.Won());
        for (int i = 0; i < 120; ++i) session.Frame(); // the panel fades in
    }
    std::string Title() { return std::string(GetScene().FindComponent<LostUIPanel>()->m_TitleText->Text()); }
    std::string Shortfall() {
        return std::string(GetScene().FindComponent<LostUIPanel>()->m_ShortfallText->Text());
    }
    // A single eight-second press at one point with no stroke step, so firing happens without any
    // line to guide the balls.
    static InputScript PressWithoutALine() {
        InputScript script;
        InputScript::Step press;
        press.kind = InputScript::Step::Kind::Press;
        press.points = {{0, -2}};
        press.seconds = 8;
        script.steps.push_back(press);
        return script;
    }
};

TEST_F(LosePanelShortfallTest, NothingCaughtIsNoNearMissAndEachCupSaysWhatItLacks) {
    struct Case {
        int level;
        const char* shortfall;
    };
    // With nothing caught, the shortfall is the cup's whole demand. Level 32 has two cups, so each
    // gets its own line, left before right.
    const Case cases[] = {{3, "THE CUP NEEDS 15 MORE"}, {32, "LEFT CUP: 10 MORE\nRIGHT CUP: 10 MORE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Each case boots its own runtime, so no state carries over from one level to the next.
        GameRuntime fresh(Options(), nullptr, nullptr);
        PlaySession play(fresh);
        ContentReport report;
        ASSERT_TRUE(fresh.Open(report));
        ASSERT_TRUE(play.Boot(c.level));
        play.Play(PressWithoutALine());
        ASSERT_TRUE(play.Decided());
        ASSERT_FALSE(play.Won());
        const LostUIPanel& panel = *fresh.GetEngine().CurrentScene()->FindComponent<LostUIPanel>();
        EXPECT_EQ(panel.m_TitleText->Text(), "OUT OF BALLS");
        EXPECT_EQ(panel.m_ShortfallText->Text(), c.shortfall);
    }
}

// Level 1's own solution against a cup that asks for one ball more than it catches.
TEST_F(LosePanelShortfallTest, OneBallShortIsANearMiss) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(1));
    InputScript script;
    ASSERT_NO_FATAL_FAILURE(LoadSolution(1, script));
    session.Frame();
    ASSERT_NE(session.CurrentLevel(), nullptr);
    Cup& cup = *session.CurrentLevel()->Cups().front();
    // A demand far out of reach makes the solution lose, which shows how many balls it catches. If
    // it caught 40, the panel would ask for 960 more.
    cup.m_BallsToWin = 1000;
    ASSERT_NO_FATAL_FAILURE(PlayAndLose(script));
    const int caught = cup.BallsInBasket();
    ASSERT_GT(caught, 4);
    EXPECT_EQ(Title(), "OUT OF BALLS");
    EXPECT_EQ(Shortfall(), "THE CUP NEEDS " + std::to_string(1000 - caught) + " MORE");

    ASSERT_TRUE(Press("Screens/Lose/Panel/Restart"));
    // One more than the first run caught, so the same script should now fall a single ball short.
    // The cup reference is still used after the restart, which relies on the level keeping the
    // same Cup.
    cup.m_BallsToWin = caught + 1;
    ASSERT_NO_FATAL_FAILURE(PlayAndLose(script));
    EXPECT_EQ(Title(), "SO CLOSE!");
    // The count is read again after the replay, so the expected text follows what this run caught
    // rather than the first one.
    EXPECT_EQ(Shortfall(), "THE CUP NEEDS " + std::to_string(caught + 1 - cup.BallsInBasket()) + " MORE");
}

} // namespace
} // namespace brimful
