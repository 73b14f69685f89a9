/*
 * Checks that a scene's asset library hands back the very objects that were added, by name and by
 * kind. One library is filled with materials, a sprite, a clip and a prefab, then asked for names
 * that exist and names that don't.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/audio/SoundClip.h"
#include "platform/render/AssetLibrary.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

TEST(AssetLibraryTest, FindsEachKindByNameAndNothingForUnknownNames) {
    Engine engine;
    Scene scene(engine, "assets");
    AssetLibrary& assets = scene.Get<AssetLibrary>();
    RenderMaterial& walls = assets.AddMaterial("Walls", {0.2f, 0.4f, 0.6f, 1});
    assets.AddMaterial("Balls");
    Sprite& flag = assets.AddSprite("flag-fr");
    SoundClip& pop = assets.AddClip(std::make_unique<SoundClip>("pop", std::vector<float>{0, 0.5f}));
    Prefab& ball = assets.AddPrefab(std::make_unique<CodePrefab>("Ball", [](SceneNode&) {}));

    // Comparing addresses proves that the lookup returns the stored object and not an equal copy.
    EXPECT_EQ(assets.FindMaterial("Walls"), &walls);
    EXPECT_EQ(assets.FindMaterial("Walls")->BaseColor(), (ColorRgba{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(assets.FindSprite("flag-fr"), &flag);
    EXPECT_EQ(assets.FindClip("pop"), &pop);
    EXPECT_EQ(assets.FindPrefab("Ball"), &ball);
    EXPECT_EQ(assets.Materials().size(), 2u);

    // Names are case-sensitive: "walls" does not find "Walls".
    EXPECT_EQ(assets.FindMaterial("walls"), nullptr);
    // Each kind has its own names, so a material's name finds no sprite.
    EXPECT_EQ(assets.FindSprite("Walls"), nullptr);
    EXPECT_EQ(assets.FindClip(""), nullptr);
    EXPECT_EQ(assets.FindPrefab("Line"), nullptr);
    EXPECT_EQ(&scene.Get<AssetLibrary>(), &assets) << "one library per scene";
}

} // namespace
} // namespace brimful
