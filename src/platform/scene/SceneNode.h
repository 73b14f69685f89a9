#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Quat.h"
#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class Scene;

// Told when a node's transform is set from outside, so a physics body can follow at once.
class TransformListener {
public:
    virtual ~TransformListener() = default;
    virtual void OnNodeMoved() = 0;
};

// An object of the scene tree. The scene owns every node; a node owns its components.
class SceneNode {
public:
    static constexpr int kDefaultLayer = 0;
    static constexpr int kUiLayer = 5;

    SceneNode(Scene& scene, std::string name);
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;
    ~SceneNode();

    const std::string& Name() const { return m_Name; }
    Scene& GetScene() const { return *m_Scene; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer) { m_Layer = layer; }

    // Hierarchy.
    SceneNode* Parent() const { return m_Parent; }
    const std::vector<SceneNode*>& Children() const { return m_Children; }
    void SetParent(SceneNode* parent, bool keepWorldPosition = false);
    SceneNode* FindChild(std::string_view name) const;
    // A path of child names separated by '/', relative to this node.
    SceneNode* FindPath(std::string_view path) const;
    std::string Path() const;

    // Active flags: a node is active in the hierarchy when it and all its parents are active.
    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);
    // Counts the node's activations; a stale reference to a recycled object can tell it changed.
    unsigned Generation() const { return m_Generation; }

    // Transform. Euler angles in degrees.
    Vec3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vec3 p);
    Vec3 LocalEuler() const { return m_LocalEuler; }
    void SetLocalEuler(Vec3 euler);
    Quat LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quat q);
    Vec3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vec3 s) { m_LocalScale = s; }
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    Quat WorldRotation() const;
    void SetWorldRotation(Quat q);
    void SetWorldEuler(Vec3 euler) { SetWorldRotation(Quat::FromEuler(euler)); }
    Vec3 WorldScale() const;
    // A point in this node's space to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 Up() const { return WorldRotation().Rotate({0, 1, 0}); }
    // Moved by physics: sets the local pose without telling the body back.
    void SetPoseFromPhysics(Vec3 position, float zDegrees);

    // Components.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (const auto& c : m_Components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The first component of the type on this node or below it, inactive ones included.
    template <class T> T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (SceneNode* child : m_Children)
            if (T* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // Every component of the type on this node and below it, inactive ones included, in tree order.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out) const {
        for (const auto& c : m_Components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (SceneNode* child : m_Children) child->GetComponentsInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    Component* FindComponent(std::string_view typeName) const;

    // The physics body on this node, if any; kept here so a move reaches it at once.
    TransformListener* GetTransformListener() const { return m_TransformListener; }
    void SetTransformListener(TransformListener* listener) { m_TransformListener = listener; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component);
    void RemoveDestroyed();
    void RefreshActive(bool parentActive);
    void NotifyMoved();

    Scene* m_Scene;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = kDefaultLayer;
    SceneNode* m_Parent = nullptr;
    std::vector<SceneNode*> m_Children;
    std::vector<std::unique_ptr<Component>> m_Components;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    unsigned m_Generation = 0;
    Vec3 m_LocalPosition;
    Vec3 m_LocalEuler;
    Quat m_LocalRotation;
    Vec3 m_LocalScale = Vec3::One();
    TransformListener* m_TransformListener = nullptr;
};

} // namespace brimful
