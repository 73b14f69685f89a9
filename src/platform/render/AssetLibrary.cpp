/*
 * Stores the scene's assets in one list per kind and finds them by a linear search on the name.
 * Each asset sits behind its own unique_ptr, so references and pointers handed out stay valid
 * while the lists grow. Nothing here removes an asset.
 */
#include "platform/render/AssetLibrary.h"

#include "platform/audio/SoundClip.h"
#include "platform/scene/Prefab.h"

namespace brimful {

namespace {
// The first asset added under the name; names are expected to be unique within a kind.
template <class T> T* FindByName(const std::vector<std::unique_ptr<T>>& assets, std::string_view name) {
    for (const auto& asset : assets)
        if (asset->Name() == name) return asset.get();
    return nullptr;
}
} // namespace

AssetLibrary::AssetLibrary(Scene&) {}

// Defined here because deleting clips and prefabs needs their full types, which the header only
// forward-declares.
AssetLibrary::~AssetLibrary() = default;

RenderMaterial& AssetLibrary::AddMaterial(std::string name, ColorRgba baseColor) {
    m_Materials.push_back(std::make_unique<RenderMaterial>(std::move(name), baseColor));
    return *m_Materials.back();
}

RenderMaterial* AssetLibrary::FindMaterial(std::string_view name) const {
    return FindByName(m_Materials, name);
}

Sprite& AssetLibrary::AddSprite(std::string name) {
    m_Sprites.push_back(std::make_unique<Sprite>(std::move(name)));
    return *m_Sprites.back();
}

Sprite* AssetLibrary::FindSprite(std::string_view name) const {
    return FindByName(m_Sprites, name);
}

SoundClip& AssetLibrary::AddClip(std::unique_ptr<SoundClip> clip) {
    // The clip must not be null, since it is dereferenced on return.
    m_Clips.push_back(std::move(clip));
    return *m_Clips.back();
}

SoundClip* AssetLibrary::FindClip(std::string_view name) const {
    return FindByName(m_Clips, name);
}

Prefab& AssetLibrary::AddPrefab(std::unique_ptr<Prefab> prefab) {
    // As with clips, a null prefab is not allowed.
    m_Prefabs.push_back(std::move(prefab));
    return *m_Prefabs.back();
}

Prefab* AssetLibrary::FindPrefab(std::string_view name) const {
    return FindByName(m_Prefabs, name);
}

} // namespace brimful
