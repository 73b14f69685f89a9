#include "platform/Engine.h"

#include "platform/input/TouchSource.h"
#include "platform/loading/SceneLoader.h"
#include "platform/scene/Scene.h"

namespace brimful {

Engine::Engine() = default;

Engine::~Engine() {
    m_NextScene.reset();
    m_Scene.reset();
}

void Engine::ReplaceScene(std::unique_ptr<Scene> scene) {
    // While a scene runs (its frame, its start or its end) it is not pulled away under its own feet:
    // the replacement waits until that is over.
    if (m_InFrame) {
        m_NextScene = std::move(scene);
        return;
    }
    m_InFrame = true;
    m_Scene.reset();
    m_Scene = std::move(scene);
    if (m_Scene) m_Scene->Start();
    m_InFrame = false;
    if (m_NextScene) ReplaceScene(std::move(m_NextScene));
}

void Engine::Frame(float realSeconds) {
    m_Touches->BeginFrame();
    m_Time.BeginFrame(realSeconds);
    m_InFrame = true;
    if (m_Scene) m_Scene->Frame();
    m_InFrame = false;
    if (m_NextScene) ReplaceScene(std::move(m_NextScene));
    // Background scene loads advance once per frame, after it.
    if (m_Scenes) m_Scenes->Update();
}

} // namespace brimful
