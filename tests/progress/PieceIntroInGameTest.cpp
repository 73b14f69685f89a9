/*
 * Plays the real game frame by frame and checks when a card introducing a kind of piece comes up,
 * what it shows and how it closes. Boot opens the content, optionally marks one kind as seen,
 * starts a level and finds the PieceIntroUI, so it must run before the helpers that look at the
 * card. Touches go in as finger events on the runtime, and their effect is read back from the
 * cannon's ball count, the drawn lines and the seen marks in PlayerProgression. The last test
 * needs no running game and only looks the kinds' pictures up.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "input/SplinesDrawer.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "look/GameLooks.h"
#include "platform/gl/draw/LookRegistry.h"
#include "platform/render/Sprite.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "progress/RealGameTest.h"
#include "screens/PieceCardMotion.h"
#include "screens/PieceIntroUI.h"

namespace brimful {
namespace {

// The saw must be the only new kind here: with "Saw" marked as seen, one test expects this level
// to show no card at all.
constexpr int kFirstSawLevel = 8;

// The shipped game on a fresh save, meeting the introduction cards as a new player does.
class PieceIntroInGameTest : public testing::RealGameTest {
protected:
    // Boots at the level on a fresh save, on which the given kind's card has been seen.
    void Boot(int level, std::string_view seenKind = {}) {
        session.ShowPieceIntros();
        ContentReport report;
        // A failed ASSERT returns from this helper only, so tests wrap Boot in
        // ASSERT_NO_FATAL_FAILURE; without it they would go on with intro still null.
        ASSERT_TRUE(runtime.Open(report));
        // The mark has to be stored before the level starts, as the card is already up when Boot
        // returns.
        if (!seenKind.empty())
            Store().SetInt(std::string(PlayerProgression::kPieceIntroSeenPrefix).append(seenKind), 1);
        ASSERT_TRUE(session.Boot(level));
        session.Frame();
        intro = GetScene().FindComponent<PieceIntroUI>();
        ASSERT_NE(intro, nullptr);
    }
    bool CardShows() { return intro->m_Panel->ActiveInHierarchy(); }
    Vec2 ScreenCentre() {
        Vec2 min, size;
        GetScene().Get<UiCanvas>().ScreenRect(*intro->m_Panel->GetComponent<UiElement>(), min, size);
        // The panel's low corner plus half its size: a corner at (0, 0) and a size of (1080, 1920)
        // give (540, 960). It is also asked for while the card is closed.
        return min + size * 0.5f;
    }
    // A finger held at a point for a second, then lifted: long enough for the cannons to fire.
    void Hold(Vec2 at) {
        runtime.Touches().FingerDown(0, at);
        for (int i = 0; i < 60; ++i) session.Frame();
        runtime.Touches().FingerUp(0, at);
        // The frames after the lift let the release take effect before the test looks at the
        // result.
        for (int i = 0; i < 5; ++i) session.Frame();
    }
    // A stroke across the screen, long enough to draw a line.
    void Stroke(Vec2 from, Vec2 to) {
        runtime.Touches().FingerDown(0, from);
        session.Frame();
        // Twenty equal steps with a frame each, so the finger is seen moving instead of jumping.
        // From (-150, 100) to (150, -100) a step is (15, -10), and step 20 lands on the point
        // where the finger lifts.
        for (int i = 1; i <= 20; ++i) {
            runtime.Touches().FingerMove(0, from + (to - from) * (static_cast<float>(i) / 20.0f));
            session.Frame();
        }
        runtime.Touches().FingerUp(0, to);
        for (int i = 0; i < 5; ++i) session.Frame();
    }
    // Counts the first cannon only, and needs a level that has one.
    int BallsLeft() { return session.CurrentLevel()->Cannons().front()->BallsRemaining(); }
    std::size_t Lines() { return GetScene().FindComponent<SplinesDrawer>()->SpawnedSplineLines().size(); }

    // Null until Boot has found it. The scene owns it, and tests that change level go on using the
    // same pointer.
    PieceIntroUI* intro = nullptr;
};

TEST_F(PieceIntroInGameTest, TheFirstSawLevelShowsTheSawCardWithItsPictureAndLine) {
    ASSERT_NO_FATAL_FAILURE(Boot(kFirstSawLevel));
    ASSERT_TRUE(CardShows());
    ASSERT_NE(intro->Shown(), nullptr);
    EXPECT_EQ(intro->Shown()->key, "Saw");
    // The wording is spelled out instead of taken from the kind's line, so changing that line
    // fails here.
    EXPECT_EQ(intro->m_Text->Text(), "A SAW CUTS EVERY BALL");
    ASSERT_NE(intro->m_Picture->GetSprite(), nullptr);
    EXPECT_EQ(intro->m_Picture->GetSprite()->Name(), "piece-saw");
}

TEST_F(PieceIntroInGameTest, TheCardLoopsThroughItsStoryAndStandsStillWhileMotionIsReduced) {
    ASSERT_NO_FATAL_FAILURE(Boot(kFirstSawLevel));
    ASSERT_TRUE(CardShows());
    const float first = intro->Phase();
    for (int i = 0; i < 30; ++i) session.Frame();
    EXPECT_NEAR(intro->Phase() - first, 30 * PlaySession::kFrameSeconds / PieceCardMotion::kLoopSeconds,
                1e-3f);
    // Exact equality, because the fill is meant to carry the phase itself.
    EXPECT_EQ(intro->m_Picture->FillAmount(), intro->Phase());
    // Round the loop and on from its start.
    for (int i = 0; i < 150; ++i) session.Frame();
    EXPECT_LT(intro->Phase(), 1.0f);
    // A phase that stopped just short of 1 would pass the check above. Starting near 0 it fails
    // this one, so the phase must have begun again.
    EXPECT_LT(intro->Phase(), first + 0.3f);

    // Written straight to the store, past PlayerProgression, so a few frames run before the card
    // is expected to have noticed.
    Store().SetInt("ReducedMotion", 1);
    for (int i = 0; i < 3; ++i) session.Frame();
    EXPECT_EQ(intro->Phase(), PieceCardMotion::kStill);
    EXPECT_EQ(intro->m_Picture->FillAmount(), 1.0f);
}

TEST_F(PieceIntroInGameTest, StartingAtALevelCountsEveryCardOfTheLevelsBeforeItSeenAndNoneOfItsOwn) {
    // The last level that brings a kind of piece no level before it has, in the play order.
    int level = 0;
    // These views are read after the probe runtime is gone, so the keys must not live in its
    // scene.
    std::set<std::string_view> before;
    std::vector<std::string_view> firstMet;
    {
        // The probe only serves to read the play order. Its block ends before Boot because
        // PlayerProgression::Instance is shared by the whole program.
        GameRuntime probe(Options(), nullptr, nullptr);
        PlaySession looking(probe);
        ContentReport report;
        ASSERT_TRUE(probe.Open(report));
        ASSERT_TRUE(looking.Boot(1));
        const std::vector<Level*> order =
            probe.GetEngine().CurrentScene()->FindComponent<LevelsManager>()->m_Levels;
        for (std::size_t i = 0; i < order.size(); ++i) {
            std::vector<std::string_view> fresh;
            for (const PieceKind* kind : PieceKindsIn(*order[i]))
                if (before.count(kind->key) == 0) fresh.push_back(kind->key);
            // Later finds overwrite earlier ones: if levels 8 and 12 bring new kinds, level ends
            // as 12 and firstMet holds only what 12 adds.
            if (!fresh.empty()) {
                level = static_cast<int>(i) + 1;
                firstMet = fresh;
            }
            for (const std::string_view key : fresh) before.insert(key);
        }
    }
    ASSERT_GT(level, 1);
    // No level after the found one adds a kind, so taking its own kinds out leaves exactly those
    // of the levels before it.
    for (const std::string_view key : firstMet) before.erase(key);

    ASSERT_NO_FATAL_FAILURE(Boot(level));
    for (const PieceKind& kind : kPieceKinds)
        EXPECT_EQ(PlayerProgression::Instance->HasSeenPieceIntro(kind.key), before.count(kind.key) == 1)
            << kind.key << " starting at level " << level;
    ASSERT_TRUE(CardShows());
    EXPECT_EQ(intro->Shown()->key, firstMet.front());
}

TEST_F(PieceIntroInGameTest, TheHoldThatClosesTheCardNeitherFiresNorDrawsAndTheNextOneFires) {
    ASSERT_NO_FATAL_FAILURE(Boot(kFirstSawLevel));
    ASSERT_TRUE(CardShows());
    const int balls = BallsLeft();
    const Vec2 centre = ScreenCentre();

    // The hold lasts long enough to fire in play, so an unchanged count shows that the whole touch
    // was swallowed and not just its press.
    Hold(centre);
    EXPECT_FALSE(CardShows());
    EXPECT_EQ(BallsLeft(), balls) << "the closing touch fired";
    EXPECT_EQ(Lines(), 0u);
    EXPECT_TRUE(PlayerProgression::Instance->HasSeenPieceIntro("Saw"));

    Hold(centre); // the same hold with the card gone is play
    EXPECT_LT(BallsLeft(), balls);
}

TEST_F(PieceIntroInGameTest, TheStrokeThatClosesTheCardDrawsNoLineAndTheNextOneDraws) {
    ASSERT_NO_FATAL_FAILURE(Boot(kFirstSawLevel));
    ASSERT_TRUE(CardShows());
    const Vec2 centre = ScreenCentre();
    const Vec2 from = centre + Vec2{-150, 100}, to = centre + Vec2{150, -100};

    Stroke(from, to);
    EXPECT_FALSE(CardShows());
    EXPECT_EQ(Lines(), 0u) << "the closing touch drew";

    // The same stroke again, so the card is the only difference between drawing nothing and
    // drawing one line.
    Stroke(from, to);
    EXPECT_EQ(Lines(), 1u);
}

TEST_F(PieceIntroInGameTest, AKindAlreadySeenOnThisSaveShowsNoCard) {
    ASSERT_NO_FATAL_FAILURE(Boot(kFirstSawLevel, "Saw"));
    EXPECT_FALSE(CardShows());
    const int balls = BallsLeft();
    Hold(ScreenCentre());
    EXPECT_LT(BallsLeft(), balls) << "with no card the first hold is play";
}

TEST_F(PieceIntroInGameTest, ALevelOfSeveralNewKindsShowsEachOnceInTurnThenPlay) {
    // The first level with more than one kind of piece new to a fresh save.
    int level = 0;
    std::vector<const PieceKind*> kinds;
    ASSERT_NO_FATAL_FAILURE(Boot(1));
    for (Level* candidate : GetScene().FindComponent<LevelsManager>()->m_Levels) {
        ++level;
        kinds = PieceKindsIn(*candidate);
        if (kinds.size() >= 2) break;
    }
    // If no level qualifies, the loop ends with the last level's kinds, and this stops the test.
    ASSERT_GE(kinds.size(), 2u);

    // The jump starts from a running level 1, because booting straight at the level would count
    // the kinds of the levels before it as seen and hold their cards back.
    ASSERT_FALSE(CardShows());
    GetScene().FindComponent<LevelsManager>()->RequestLevel(level); // as the level map asks for it
    EventsManager::Instance->OnGoNextLevel();
    session.Frame();
    for (const PieceKind* kind : kinds) {
        ASSERT_TRUE(CardShows()) << kind->key;
        // Compares addresses: the card must show the very entry that PieceKindsIn returned.
        EXPECT_EQ(intro->Shown(), kind);
        EXPECT_EQ(intro->m_Text->Text(), kind->line);
        Hold(ScreenCentre());
        EXPECT_TRUE(PlayerProgression::Instance->HasSeenPieceIntro(kind->key));
    }
    EXPECT_FALSE(CardShows());
}

TEST_F(PieceIntroInGameTest, PlayingEveryLevelInTurnShowsEachKindsCardOnceAtTheFirstLevelWithIt) {
    ASSERT_NO_FATAL_FAILURE(Boot(1));
    LevelsManager& manager = *GetScene().FindComponent<LevelsManager>();
    const int levels = static_cast<int>(manager.m_Levels.size());
    std::set<std::string_view> met;
    std::map<std::string_view, int> cards;
    for (int n = 1; n <= levels; ++n) {
        manager.RequestLevel(n);
        EventsManager::Instance->OnGoNextLevel();
        session.Frame();
        std::vector<std::string_view> expected, shown;
        // insert reports true only the first time a key goes in, so a kind is expected at the
        // first level that has it and at no later one.
        for (const PieceKind* kind : PieceKindsIn(*session.CurrentLevel()))
            if (met.insert(kind->key).second) expected.push_back(kind->key);
        // No frame runs between cards, so Close must bring up the next one itself. The guard ends
        // the loop if the panel never goes away.
        for (int guard = 0; CardShows() && guard < 16; ++guard) {
            shown.push_back(intro->Shown()->key);
            ++cards[intro->Shown()->key];
            intro->Close();
        }
        EXPECT_EQ(shown, expected) << "level " << n;
    }
    // Indexing the map gives 0 for a kind that never had a card, so a kind used in no level fails
    // too.
    for (const PieceKind& kind : kPieceKinds) EXPECT_EQ(cards[kind.key], 1) << kind.key << " in no level";
}

TEST_F(PieceIntroInGameTest, TheCardsTextsAndItsTouchTargetMeetTheSmallestSizes) {
    ASSERT_NO_FATAL_FAILURE(Boot(kFirstSawLevel));
    std::vector<TextLabel*> texts;
    intro->m_Panel->GetComponentsInChildren(texts);
    ASSERT_FALSE(texts.empty());
    for (const TextLabel* text : texts) EXPECT_GE(text->m_FontSize, 36.0f) << text->Node().Name();
    const auto* veil = intro->m_Panel->GetComponent<UiButton>();
    ASSERT_NE(veil, nullptr);
    const UiCanvas& canvas = GetScene().Get<UiCanvas>();
    Vec2 min, size;
    canvas.ScreenRect(*veil, min, size);
    // Dividing by the scale factor turns screen pixels into canvas units: 288 pixels at a scale of
    // 2 are 144.
    EXPECT_GE(size.x / canvas.ScaleFactor(), 144.0f);
    EXPECT_GE(size.y / canvas.ScaleFactor(), 144.0f);
}

// Catches a kind whose picture name matches nothing that RegisterGameLooks registers.
TEST(PieceIntroPictures, EveryKindsPictureIsDrawnByTheGamesLooks) {
    LookRegistry looks;
    RegisterGameLooks(looks);
    for (const PieceKind& kind : kPieceKinds) {
        EXPECT_NE(looks.FindPicture(kind.picture), nullptr) << kind.key;
        EXPECT_FALSE(kind.line.empty());
    }
}

} // namespace
} // namespace brimful
