#include <gtest/gtest.h>

#include <vector>

#include "PlayScene.h"
#include "support/AllocationCounter.h"

namespace brimful {
namespace {

// Two cannons above a slope that runs off into a kill zone, two above a valley that fills and spills.
class BusyLevel {
public:
    static constexpr int kBallsPerCannon = 50;

    BusyLevel() {
        play.AddCannon({-3.5f, 5, 0}, 180, kBallsPerCannon);
        play.AddCannon({-2, 5, 0}, 180, kBallsPerCannon);
        play.AddCannon({2, 5, 0}, 180, kBallsPerCannon);
        play.AddCannon({3, 5, 0}, 180, kBallsPerCannon);
        play.AddKillZone({0, -7, 0}, {40, 1});
        play.Start();
    }

    // Everything a play of the level does, from a restart to the win.
    void Round() {
        EventsManager& bus = *play.world.bus;
        bus.OnLevelRestart();
        for (Cannon* cannon : play.level->Cannons()) cannon->LevelReset();
        play.Stroke({-4, 1}, {0.5f, -1.5f}); // the slope
        play.Stroke({1, 1}, {2.5f, -1});     // the valley
        play.Stroke({4, 1}, {2.5f, -1});
        bus.OnUndoDrawing();
        bus.OnUndoDrawing();
        play.Stroke({1, 1}, {2.5f, -1});
        play.Stroke({4, 1}, {2.5f, -1});
        play.Press({0, 7}, 0.25f * kBallsPerCannon + 0.5f);
        play.world.Run(2.0f);
        liveBeforeWin = play.registry->BallsSpawned().size();
        bus.OnLevelWon(0, 0);
        play.world.Run(0.2f);
    }

    kit::PlayScene play;
    std::size_t liveBeforeWin = 0;
};

TEST(PlayAllocationTest, ShootingRollingDespawningDrawingAndUndoAllocateNothingOnceWarm) {
    BusyLevel level;
    kit::PlayScene& play = level.play;
    int despawned = 0;
    int* counter = &despawned;
    play.world.bus->BallDespawned().Subscribe(
        EventChannel<SceneNode&>::Handler([counter](SceneNode&) { ++*counter; }));
    // Warm-up: every ball and line object the play will need has been made and used once.
    std::vector<Ball*> warm;
    for (int i = 0; i < 4 * BusyLevel::kBallsPerCannon + 20; ++i)
        warm.push_back(play.world.Pool().Spawn<Ball>(play.world.ballTemplate));
    for (Ball* ball : warm) play.world.Pool().Despawn(ball->Node());
    std::vector<SplineLine*> lines;
    for (int i = 0; i < 10; ++i)
        lines.push_back(play.world.Pool().Spawn<SplineLine>(play.world.lineTemplate));
    for (SplineLine* line : lines) play.world.Pool().Despawn(line->Node());
    level.Round();
    despawned = 0;

    testing::AllocationCounter allocations;
    level.Round();
    const std::size_t counted = allocations.Count();

    EXPECT_EQ(counted, 0u);
    // Every ball went back to the pool: some rolled off into the kill zone, the rest stayed in the
    // valley until the win cleared them.
    EXPECT_EQ(despawned, 4 * BusyLevel::kBallsPerCannon);
    EXPECT_GT(level.liveBeforeWin, 0u);
    EXPECT_LT(level.liveBeforeWin, static_cast<std::size_t>(4 * BusyLevel::kBallsPerCannon));
    for (Cannon* cannon : play.level->Cannons()) EXPECT_EQ(cannon->BallsRemaining(), 0);
    EXPECT_TRUE(play.registry->BallsSpawned().empty());
    EXPECT_EQ(play.drawer->SpawnedSplineLines().size(), 3u);
}

TEST(PlayAllocationTest, AThousandStrokesWithUndosAndRestartsReuseThePoolsLinesAndAllocateNothing) {
    kit::PlayScene play;
    play.AddCannon({0, 6, 0}, 180, 5);
    play.Start();
    EventsManager& bus = *play.world.bus;
    Prefab& line = play.world.lineTemplate;
    auto copies = [&] {
        return static_cast<std::size_t>(play.world.Pool().FreeCount(line)) +
               play.drawer->SpawnedSplineLines().size();
    };
    auto strokes = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            const float y = -6.0f + static_cast<float>(i % 24) * 0.5f;
            play.Stroke({-4, y}, {4, y + 0.3f}, 2);
            if (i % 3 == 2) bus.OnUndoDrawing();
            if (i % 97 == 96) bus.OnLevelRestart();
        }
    };
    // More lines than the cap without a restart: the oldest give way, the pool stops growing.
    for (int i = 0; i < 3 * static_cast<int>(SplinesDrawer::kMaxLines); ++i)
        play.Stroke({-4, -6.0f + static_cast<float>(i % 24) * 0.5f}, {4, 0}, 2);
    EXPECT_EQ(copies(), SplinesDrawer::kMaxLines);
    bus.OnLevelRestart();
    strokes(0, 10);

    testing::AllocationCounter allocations;
    strokes(10, 1000);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_EQ(copies(), SplinesDrawer::kMaxLines);
}

} // namespace
} // namespace brimful
