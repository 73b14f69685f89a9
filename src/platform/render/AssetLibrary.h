#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderMaterial.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneSystem.h"

namespace brimful {

class Scene;
class Prefab;
class SoundClip;

// The scene's shared assets by name: materials, sprites, sound clips and templates. Views hold
// plain pointers to them; the library owns them for the scene's life.
class AssetLibrary : public SceneSystem {
public:
    explicit AssetLibrary(Scene&);
    ~AssetLibrary() override;

    RenderMaterial& AddMaterial(std::string name, ColorRgba baseColor = {1, 1, 1, 1});
    RenderMaterial* FindMaterial(std::string_view name) const;
    Sprite& AddSprite(std::string name);
    Sprite* FindSprite(std::string_view name) const;
    SoundClip& AddClip(std::unique_ptr<SoundClip> clip);
    SoundClip* FindClip(std::string_view name) const;
    Prefab& AddPrefab(std::unique_ptr<Prefab> prefab);
    Prefab* FindPrefab(std::string_view name) const;

    const std::vector<std::unique_ptr<RenderMaterial>>& Materials() const { return m_Materials; }

private:
    std::vector<std::unique_ptr<RenderMaterial>> m_Materials;
    std::vector<std::unique_ptr<Sprite>> m_Sprites;
    std::vector<std::unique_ptr<SoundClip>> m_Clips;
    std::vector<std::unique_ptr<Prefab>> m_Prefabs;
};

} // namespace brimful
