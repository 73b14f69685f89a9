#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneSystem.h"
#include "platform/time/RoutineRunner.h"

namespace brimful {

class Engine;
class Shape2D;

// Owns a tree of nodes, their components and the scene's systems, and runs one frame of them.
class Scene {
public:
    Scene(Engine& engine, std::string name);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return m_Name; }
    Engine& GetEngine() const { return m_Engine; }
    const GameTime& Time() const;

    SceneNode& CreateNode(std::string name, SceneNode* parent = nullptr);
    void DestroyNode(SceneNode& node);
    const std::vector<SceneNode*>& Roots() const { return m_Roots; }
    SceneNode* FindPath(std::string_view path) const;

    // Runs the created and enabled calls of everything built so far; later additions run theirs at once.
    void Start();
    bool IsStarted() const { return m_Started; }
    void Frame();

    // The single component of a type, searched in tree order, inactive nodes included.
    template <class T> T* FindComponent() const {
        for (SceneNode* root : m_Roots)
            if (T* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T> void FindComponents(std::vector<T*>& out) const {
        for (SceneNode* root : m_Roots) root->GetComponentsInChildren(out);
    }

    // A scene system, made on first use: physics world, tweens, pool, user interface.
    template <class T> T& Get() {
        for (auto& [type, system] : m_Systems)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*system);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        m_Systems.emplace_back(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }

    RoutineRunner& Routines() { return m_Routines; }
    // Delivered by the physics world after a step: components on the node hear the contact.
    void DispatchTriggerBegan(SceneNode& node, Shape2D& other);

private:
    friend class SceneNode;
    friend class Component;
    void RunCreated(Component& c);
    void RunEnabled(Component& c);
    void RunDisabled(Component& c);
    void DestroyComponent(Component& c);
    void RunPendingStarts();
    void RunFrameCalls();
    void CollectGarbage();
    void DestroyNodeNow(SceneNode& node);

    Engine& m_Engine;
    std::string m_Name;
    std::vector<std::unique_ptr<SceneNode>> m_Nodes;
    std::vector<SceneNode*> m_Roots;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> m_Systems;
    std::vector<Component*> m_FrameCalls;
    std::vector<Component*> m_PendingStarts;
    std::vector<Component*> m_CreatedOrder;
    std::vector<SceneNode*> m_NodesToDestroy;
    RoutineRunner m_Routines;
    float m_FixedAccumulator = 0;
    bool m_Started = false;
    bool m_FrameCallsDirty = false;
    bool m_HasDestroyed = false;
    bool m_TearingDown = false;
};

} // namespace brimful
