#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "platform/render/MeshView.h"
#include "platform/render/RenderMaterial.h"
#include "progress/RealGameTest.h"

namespace brimful {
namespace {

// A level slides in from the side as it enters: the walls that frame it just outside the playfield
// would sweep across the field as pale bars, so they are solid but not drawn.
class LevelEntranceLookTest : public testing::RealGameTest {};

TEST_F(LevelEntranceLookTest, TheSideWallsFramingEveryLevelAreNotDrawn) {
    ASSERT_NO_FATAL_FAILURE(OpenAt(1));
    const LevelsManager& manager = *GetScene().FindComponent<LevelsManager>();
    int walls = 0;
    for (const Level* level : manager.m_Levels) {
        std::vector<MeshView*> meshes;
        level->Node().GetComponentsInChildren(meshes);
        for (const MeshView* mesh : meshes) {
            const SceneNode& node = mesh->Node();
            const bool framing = std::fabs(node.WorldPosition().x) >= 4.5f && node.WorldScale().y >= 16.0f;
            if (!framing) continue;
            ++walls;
            EXPECT_EQ(mesh->Material()->BaseColor().a, 0.0f) << level->Node().Name() << "/" << node.Name();
        }
    }
    EXPECT_GE(walls, 2 * 60) << "every level's two side walls were found";
}

} // namespace
} // namespace brimful
