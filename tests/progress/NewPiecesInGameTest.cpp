/*
 * Checks that play is repeatable on the shipped levels holding a pad, a one-way gate, a portal or
 * a fan. Each stored solution is played twice, each time by a fresh SolutionRun with a game of its
 * own. Play reduces every frame to one 64-bit number, so two runs compare as two vectors, and the
 * first unequal entry is the frame where they part.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "pieces/BouncePad.h"
#include "pieces/Fan.h"
#include "pieces/OneWayGate.h"
#include "pieces/Portal.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/physics/Body2D.h"
#include "platform/render/Camera.h"
#include "progress/RealGameTest.h"

namespace brimful {
namespace {

// One step in the manner of FNV-1a, taking 32 bits at a time; the product wraps at 64 bits. Using
// the float's raw bits makes the comparison exact: even a last-bit difference changes the digest,
// and so does the order of the calls.
void Mix(std::uint64_t& digest, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    digest = (digest ^ bits) * 1099511628211ull;
}

// Plays a level's stored solution frame by frame in a game of its own, folding every live ball's
// place and speed into one digest per frame.
class SolutionRun : public testing::RealGameTest {
public:
    // googletest leaves TestBody pure virtual; the empty body lets a plain TEST create this
    // fixture as a local object.
    void TestBody() override {}
    // The shipped levels that hold a pad, a one-way gate, a portal or a fan, by their place in the play
    // order.
    static std::vector<int> LevelsWithNewPieces() {
        GameRuntime runtime(Options(), nullptr, nullptr);
        PlaySession session(runtime);
        ContentReport report;
        std::vector<int> levels;
        // A failed open or boot gives an empty list, which the caller's minimum of 12 levels turns
        // into a failure.
        if (!runtime.Open(report) || !session.Boot(1)) return levels;
        const auto& order = runtime.GetEngine().CurrentScene()->FindComponent<LevelsManager>()->m_Levels;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const SceneNode& root = order[i]->Node();
            if (root.GetComponentInChildren<BouncePad>() || root.GetComponentInChildren<OneWayGate>() ||
                root.GetComponentInChildren<Portal>() || root.GetComponentInChildren<Fan>())
                levels.push_back(static_cast<int>(i) + 1);
        }
        return levels;
    }

    std::vector<std::uint64_t> Play(int level, std::string& result) {
        std::vector<std::uint64_t> frames;
        InputScript script;
        LoadSolution(level, script);
        OpenAt(level);
        ScriptPlayer player(script, runtime.Touches(), GetScene().Get<Camera>());
        // Runs until the script has ended and the level is decided, but for 3600 frames at most.
        for (long f = 0; f < 60L * 60 && !(player.Finished() && session.Decided()); ++f) {
            player.BeforeFrame(PlaySession::kFrameSeconds);
            session.Frame();
            // A frame without balls keeps this starting value.
            std::uint64_t digest = 14695981039346656037ull;
            for (const Ball* ball : BallsManager::Instance->BallsSpawned()) {
                const Vec3 p = ball->Node().WorldPosition();
                const Vec2 v = ball->Rb2D().Velocity();
                for (const float x : {p.x, p.y, v.x, v.y}) Mix(digest, x);
            }
            frames.push_back(digest);
        }
        result = session.Decided() ? (session.Won() ? "won" : "lost") : "undecided";
        return frames;
    }
};

TEST(NewPiecesInGameTest, EachLevelOfTheNewPiecesPlaysItsSolutionTheSameFrameForFrameTwice) {
    const std::vector<int> levels = SolutionRun::LevelsWithNewPieces();
    ASSERT_GE(levels.size(), 12u);
    for (const int level : levels) {
        std::string first, second;
        std::vector<std::uint64_t> a, b;
        {
            SolutionRun run;
            a = run.Play(level, first);
        }
        {
            SolutionRun run;
            b = run.Play(level, second);
        }
        EXPECT_EQ(first, "won") << "level " << level;
        EXPECT_EQ(second, first) << "level " << level;
        // Must hold before the loop, which reads b at a's indices.
        ASSERT_EQ(a.size(), b.size()) << "level " << level;
        for (std::size_t f = 0; f < a.size(); ++f)
            if (a[f] != b[f]) {
                ADD_FAILURE() << "level " << level << " parts at frame " << f;
                // Later frames build on this one, so only the first difference is reported.
                break;
            }
    }
}

} // namespace
} // namespace brimful
