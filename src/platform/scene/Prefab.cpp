/*
 * Deactivates the new root before the builder fills it, so added components stay dormant.
 */
#include "platform/scene/Prefab.h"

#include "platform/scene/Scene.h"

namespace brimful {

SceneNode& CodePrefab::Instantiate(Scene& scene, SceneNode* parent) {
    SceneNode& root = scene.CreateNode(Name(), parent);
    root.SetActive(false);
    m_Builder(root);
    return root;
}

} // namespace brimful
