#pragma once

#include <unordered_map>
#include <vector>

#include "platform/Quat.h"
#include "platform/Vec.h"
#include "platform/scene/SceneSystem.h"

namespace brimful {

class Scene;
class SceneNode;
class Prefab;

// Hands out copies of templates and takes them back for reuse. Handing out activates the copy and
// calls OnSpawn on its components; taking back calls OnDespawn and deactivates it.
class ObjectPool : public SceneSystem {
public:
    explicit ObjectPool(Scene& scene) : m_Scene(scene) {}

    // Position and rotation are in world space, also when a parent is given.
    SceneNode& Spawn(Prefab& prefab, Vec3 position = {}, Quat rotation = {}, SceneNode* parent = nullptr);
    template <class T>
    T* Spawn(Prefab& prefab, Vec3 position = {}, Quat rotation = {}, SceneNode* parent = nullptr);
    // Takes the object back at once; an object that is not handed out is left alone.
    void Despawn(SceneNode& node);
    // Makes copies ahead so play does not build any.
    void Prewarm(Prefab& prefab, int count);
    bool IsSpawned(const SceneNode& node) const;
    int FreeCount(Prefab& prefab) const;
    void OnNodeDestroyed(SceneNode& node) override;

private:
    struct Slot {
        Prefab* prefab = nullptr;
        bool spawned = false;
    };
    Scene& m_Scene;
    std::unordered_map<const SceneNode*, Slot> m_Instances;
    std::unordered_map<const Prefab*, std::vector<SceneNode*>> m_Free;
};

} // namespace brimful

#include "platform/scene/SceneNode.h"

namespace brimful {
template <class T> T* ObjectPool::Spawn(Prefab& prefab, Vec3 position, Quat rotation, SceneNode* parent) {
    return Spawn(prefab, position, rotation, parent).template GetComponent<T>();
}
} // namespace brimful
