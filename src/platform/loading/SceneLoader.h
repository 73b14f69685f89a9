#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/loading/SceneLoadOperation.h"

namespace brimful {

class Engine;
class Scene;

// The build's scene list: a builder per scene number, and loads of those scenes, at once or over
// frames.
//
// Frame hook: Update() must run once per frame for background loads to advance. The program calls
// it after each Engine::Frame (or the engine does so at the end of its frame); a component calling
// it from its own frame works too, the replacement then happening at the end of that frame.
class SceneLoader {
public:
    // Builds a scene, with its nodes and components, without starting it.
    using Builder = std::function<std::unique_ptr<Scene>(Engine&)>;

    explicit SceneLoader(Engine& engine) : m_Engine(engine) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;
    ~SceneLoader();

    void Register(int index, Builder builder);
    bool HasScene(int index) const { return m_Builders.count(index) != 0; }

    // Builds scene `index` and makes it current now (at the end of the running frame, when called
    // during one). False when the index has no scene or its builder made none.
    bool LoadScene(int index);
    // Begins loading scene `index` in the background. The operation stays valid as long as the
    // loader. Loads run one after another, in the order they were begun.
    SceneLoadOperation& LoadSceneAsync(int index);
    bool IsLoading() const;

    // One step of the oldest unfinished load: first its scene is built (progress 0.9); on a later
    // step, once activation is allowed, it replaces the current scene (done, progress 1). An
    // exception from a builder reaches the caller, and that load ends as failed.
    void Update();

private:
    std::unique_ptr<Scene> Build(int index);

    Engine& m_Engine;
    std::map<int, Builder> m_Builders;
    std::vector<std::unique_ptr<SceneLoadOperation>> m_Operations;
};

} // namespace brimful
