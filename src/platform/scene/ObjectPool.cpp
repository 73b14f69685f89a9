/*
 * Recycles prefab copies instead of building a new one for each request. m_Instances records the
 * prefab of each copy and whether it is handed out, while m_Free lists the idle copies by prefab.
 * Spawn and Despawn move a copy between those states, and a destroyed node is dropped from both
 * maps so that its pointer is not reused.
 */
#include "platform/scene/ObjectPool.h"

#include <algorithm>

#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
void NotifySubtree(SceneNode& node, bool spawn) {
    for (std::size_t i = 0; i < node.Components().size(); ++i) {
        Component& c = *node.Components()[i];
        if (c.IsDestroyed()) continue;
        if (spawn)
            c.OnSpawn();
        else
            c.OnDespawn();
    }
    for (std::size_t i = 0; i < node.Children().size(); ++i) NotifySubtree(*node.Children()[i], spawn);
}
} // namespace

SceneNode& ObjectPool::Spawn(Prefab& prefab, Vec3 position, Quat rotation, SceneNode* parent) {
    SceneNode* node = nullptr;
    auto& free = m_Free[&prefab];
    if (!free.empty()) {
        // The copy returned last is reused first: after A and then B come back, the next Spawn
        // gives B.
        node = free.back();
        free.pop_back();
        if (node->Parent() != parent) node->SetParent(parent);
    } else {
        node = &prefab.Instantiate(m_Scene, parent);
    }
    m_Instances[node] = {&prefab, true};
    // Placed after the parent is set and before activation, so OnSpawn already sees the final
    // world position.
    node->SetWorldPosition(position);
    node->SetWorldRotation(rotation);
    node->SetActive(true);
    NotifySubtree(*node, true);
    return *node;
}

void ObjectPool::Despawn(SceneNode& node) {
    auto it = m_Instances.find(&node);
    if (it == m_Instances.end() || !it->second.spawned) return;
    // Cleared before the callbacks, so a Despawn of the same node from within OnDespawn returns
    // early and the copy is not listed twice.
    it->second.spawned = false;
    NotifySubtree(node, false);
    node.SetActive(false);
    m_Free[it->second.prefab].push_back(&node);
}

void ObjectPool::Prewarm(Prefab& prefab, int count) {
    auto& free = m_Free[&prefab];
    free.reserve(free.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        SceneNode& node = prefab.Instantiate(m_Scene, nullptr);
        m_Instances[&node] = {&prefab, false};
        free.push_back(&node);
    }
    // Leaves room to record as many copies again without a rehash: 20 known copies reserve space
    // for 40.
    m_Instances.reserve(m_Instances.size() * 2);
}

bool ObjectPool::IsSpawned(const SceneNode& node) const {
    auto it = m_Instances.find(&node);
    return it != m_Instances.end() && it->second.spawned;
}

int ObjectPool::FreeCount(Prefab& prefab) const {
    auto it = m_Free.find(&prefab);
    return it == m_Free.end() ? 0 : static_cast<int>(it->second.size());
}

void ObjectPool::OnNodeDestroyed(SceneNode& node) {
    // A copy destroyed by the scene is never handed out again.
    auto it = m_Instances.find(&node);
    if (it == m_Instances.end()) return;
    auto& free = m_Free[it->second.prefab];
    // Removes nothing when the copy was handed out, since it is then not in the free list.
    free.erase(std::remove(free.begin(), free.end(), &node), free.end());
    m_Instances.erase(it);
}

} // namespace brimful
