#include "platform/loading/SceneLoader.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"

namespace brimful {

SceneLoader::~SceneLoader() = default;

void SceneLoader::Register(int index, Builder builder) {
    m_Builders[index] = std::move(builder);
}

std::unique_ptr<Scene> SceneLoader::Build(int index) {
    const auto found = m_Builders.find(index);
    if (found == m_Builders.end() || !found->second) return nullptr;
    return found->second(m_Engine);
}

bool SceneLoader::LoadScene(int index) {
    std::unique_ptr<Scene> scene = Build(index);
    if (!scene) return false;
    m_Engine.ReplaceScene(std::move(scene));
    return true;
}

SceneLoadOperation& SceneLoader::LoadSceneAsync(int index) {
    m_Operations.push_back(std::make_unique<SceneLoadOperation>(index));
    return *m_Operations.back();
}

bool SceneLoader::IsLoading() const {
    for (const auto& operation : m_Operations)
        if (!operation->m_Done) return true;
    return false;
}

void SceneLoader::Update() {
    SceneLoadOperation* operation = nullptr;
    for (const auto& candidate : m_Operations)
        if (!candidate->m_Done) {
            operation = candidate.get();
            break;
        }
    if (!operation) return;

    if (!operation->m_Built) {
        // Marked failed first: a builder that throws leaves a finished, failed load behind.
        operation->m_Built = true;
        operation->m_Failed = true;
        operation->m_Done = true;
        operation->m_Progress = 1;
        operation->m_Scene = Build(operation->m_SceneIndex);
        if (!operation->m_Scene) return;
        operation->m_Failed = false;
        operation->m_Done = false;
        operation->m_Progress = SceneLoadOperation::kBuiltProgress;
        return;
    }
    // Building and activating are separate steps, so the frame between them sees the progress at
    // 0.9 (a loading bar shows full before the switch).
    if (!operation->m_AllowSceneActivation) return;
    operation->m_Progress = 1;
    operation->m_Done = true;
    m_Engine.ReplaceScene(std::move(operation->m_Scene));
}

} // namespace brimful
