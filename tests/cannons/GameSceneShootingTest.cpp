/*
 * Loads the game's own scene file through the content loader and checks how its shooting
 * components are wired together. Both tests look up components by type, then compare the
 * references, numbers and order that the file gives them; no frame is run. Order matters because
 * components on one node run in list order, so one that reads another's result has to come later
 * in the list.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cannons/Cannon.h"
#include "cannons/CannonTrajectory.h"
#include "cannons/ChargeRing.h"
#include "cannons/PressToShoot.h"
#include "content/GameComponents.h"
#include "content/GameContentRules.h"
#include "platform/Engine.h"
#include "platform/content/ContentLoader.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace brimful {
namespace {

// Where a component comes among its node's components: the one listed first runs its frame first.
int IndexOn(const Component& c) {
    const auto& all = c.Node().Components();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == &c) return static_cast<int>(i);
    return -1;
}

class GameSceneShootingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ContentLoader loader(GameComponents(), BRIMFUL_TEST_CONTENT_DIR);
        loader.SetRules(&GameContentRules::Check);
        ContentReport report;
        scene = loader.LoadScene(engine, "scenes/game.json", report);
        for (const auto& fault : report.Faults()) ADD_FAILURE() << report.Format(fault);
        // A fatal failure in SetUp keeps the test body from running, so no test meets a null
        // scene. The faults above are non-fatal, so all of them are listed first.
        ASSERT_NE(scene, nullptr);
    }
    // Declared before the scene so that it outlives it: members are destroyed in reverse order.
    Engine engine;
    std::unique_ptr<Scene> scene;
};

TEST_F(GameSceneShootingTest, TheHoldToFireIsDeliberateAndItsChargeRingFollowsThePress) {
    PressToShoot* press = scene->FindComponent<PressToShoot>();
    ChargeRing* ring = scene->FindComponent<ChargeRing>();
    ASSERT_NE(press, nullptr);
    ASSERT_NE(ring, nullptr);
    // Long enough that a finger resting before it draws does not fire, short enough to feel prompt.
    EXPECT_GT(press->m_HoldTime, 0.2f);
    EXPECT_LE(press->m_HoldTime, 0.35f);
    EXPECT_EQ(ring->m_Press, press);
    ASSERT_NE(ring->m_Ring, nullptr);
    ASSERT_NE(ring->m_Fill, nullptr);
    EXPECT_EQ(ring->m_Fill->Parent(), ring->m_Ring);
    // A ring due only after the hold time would miss the whole charge, since the press has fired
    // by then.
    EXPECT_LT(ring->m_ShowAfter, press->m_HoldTime);
    // Positions from IndexOn compare only within one node's list, so both components must share a
    // node.
    ASSERT_EQ(&ring->Node(), &press->Node());
    EXPECT_GT(IndexOn(*ring), IndexOn(*press)); // the ring shows this frame's charge
}

TEST_F(GameSceneShootingTest, EveryTrajectoryIsDrawnAfterItsCannonHasTurnedTheBarrel) {
    std::vector<CannonTrajectory*> trajectories;
    scene->FindComponents(trajectories);
    std::vector<Cannon*> cannons;
    scene->FindComponents(cannons);
    // With no trajectories the loop below would pass without checking anything.
    ASSERT_FALSE(trajectories.empty());
    EXPECT_EQ(trajectories.size(), cannons.size());
    for (const CannonTrajectory* trajectory : trajectories) {
        ASSERT_NE(trajectory->m_Cannon, nullptr);
        ASSERT_EQ(&trajectory->m_Cannon->Node(), &trajectory->Node());
        EXPECT_GT(IndexOn(*trajectory), IndexOn(*trajectory->m_Cannon));
        EXPECT_EQ(trajectory->m_ExampleBall, trajectory->m_Cannon->m_ExampleBall);
    }
}

} // namespace
} // namespace brimful
