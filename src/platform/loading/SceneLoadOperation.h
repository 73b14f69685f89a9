#pragma once

#include <memory>

#include "platform/scene/Scene.h" // the operation owns the scene it built

namespace brimful {

class Scene;

// One scene load that runs over frames. Its progress reaches 0.9 once the scene is built and stays
// there while activation is not allowed; the next step after that makes the scene current, and the
// load is done with progress 1.
class SceneLoadOperation {
public:
    static constexpr float kBuiltProgress = 0.9f;

    explicit SceneLoadOperation(int sceneIndex) : m_SceneIndex(sceneIndex) {}

    int SceneIndex() const { return m_SceneIndex; }
    float Progress() const { return m_Progress; }
    bool IsDone() const { return m_Done; }
    // Done without a scene: the index has no scene, or its builder made none.
    bool HasFailed() const { return m_Failed; }
    // Allowed when a load begins; while not allowed, a built scene waits.
    bool AllowSceneActivation() const { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { m_AllowSceneActivation = allow; }

private:
    friend class SceneLoader;

    int m_SceneIndex;
    float m_Progress = 0;
    bool m_Done = false;
    bool m_Failed = false;
    bool m_AllowSceneActivation = true;
    bool m_Built = false;
    std::unique_ptr<Scene> m_Scene;
};

} // namespace brimful
