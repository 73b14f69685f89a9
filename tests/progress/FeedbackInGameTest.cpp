/*
 * Checks the assembled game instead of single classes: its saws and walls must have sounds and
 * particle bursts wired to them, and its music must be playing. Each test opens the game with
 * OpenAt(1), then finds the components in the live scene and inspects their fields.
 */
#include <gtest/gtest.h>

#include <vector>

#include "pieces/BreakableWall.h"
#include "pieces/HitFeedback.h"
#include "pieces/Saw.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/render/ParticleEffect.h"
#include "progress/RealGameTest.h"
#include "screens/MusicManager.h"

namespace brimful {
namespace {

// The shipped game's pieces carry their feedback, and its tune is on the music channel.
class FeedbackInGameTest : public testing::RealGameTest {
protected:
    static bool Under(const SceneNode& node, const SceneNode* parent) {
        // Starts at the node itself, so a node counts as being under itself. A null parent never
        // matches, because the walk stops at null before comparing.
        for (const SceneNode* n = &node; n != nullptr; n = n->Parent())
            if (n == parent) return true;
        return false;
    }
};

TEST_F(FeedbackInGameTest, EverySawAndWallIsHeardAndSeenAndABrokenWallStillShowsItsBreak) {
    // A fatal failure inside a helper only leaves that helper; this wrapper makes it end the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(OpenAt(1));
    std::vector<Saw*> saws;
    std::vector<BreakableWall*> walls;
    GetScene().FindComponents(saws);
    GetScene().FindComponents(walls);
    // With nothing found the loops below would check nothing and still pass.
    ASSERT_FALSE(saws.empty());
    ASSERT_FALSE(walls.empty());
    for (const Saw* saw : saws) {
        ASSERT_NE(saw->m_HitFeedback, nullptr);
        EXPECT_NE(saw->m_HitFeedback->m_Sound, nullptr);
        EXPECT_GE(saw->m_HitFeedback->m_Bursts.size(), 2u);
    }
    for (const BreakableWall* wall : walls) {
        // A wall has two separate feedbacks, one for a hit and one for breaking, and both have to
        // meet the same conditions.
        for (const HitFeedback* f : {wall->m_HitFeedback, wall->m_BreakFeedback}) {
            ASSERT_NE(f, nullptr);
            EXPECT_NE(f->m_Sound, nullptr);
            EXPECT_FALSE(f->m_Bursts.empty());
            // Deactivating the wall's parts would cut the sound and hide the bursts.
            EXPECT_FALSE(Under(f->Node(), wall->m_ComponentsParent));
            for (const ParticleEffect* burst : f->m_Bursts)
                EXPECT_FALSE(Under(burst->Node(), wall->m_ComponentsParent));
        }
    }
}

TEST_F(FeedbackInGameTest, TheTuneLoopsOnTheMusicChannelFromTheStart) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(1));
    session.Frame(); // the game scene's first frame switches the music on
    const MusicManager* music = GetScene().FindComponent<MusicManager>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->m_MusicSource, nullptr);
    EXPECT_TRUE(music->m_MusicSource->m_IsMusic);
    EXPECT_TRUE(music->m_MusicSource->m_Loop);
    ASSERT_NE(music->m_MusicSource->Clip(), nullptr);
    EXPECT_GE(music->m_MusicSource->Clip()->Seconds(), 8.0f);
    // Started exactly once: the repetition comes from the looping source and not from playing the
    // clip again.
    EXPECT_EQ(music->m_MusicSource->PlayCount(), 1);
}

} // namespace
} // namespace brimful
