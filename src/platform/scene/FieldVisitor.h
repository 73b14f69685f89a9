#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Delegate.h"
#include "platform/Vec.h"

namespace brimful {

class Component;
class SceneNode;
class CallbackList;
class Prefab;
class RenderMaterial;
class SoundClip;
class Sprite;

// Each component describes its configurable fields and its callable operations once, by name,
// through this visitor. The content loader, the validator and tests all use that one description.
class FieldVisitor {
public:
    using IsA = bool (*)(const Component*);
    virtual ~FieldVisitor() = default;

    virtual void Visit(std::string_view, int&) {}
    virtual void Visit(std::string_view, float&) {}
    virtual void Visit(std::string_view, bool&) {}
    virtual void Visit(std::string_view, std::string&) {}
    virtual void Visit(std::string_view, Vec2&) {}
    virtual void Visit(std::string_view, Vec3&) {}
    virtual void Visit(std::string_view, Vec2Int&) {}
    virtual void Visit(std::string_view, ColorRgba&) {}
    virtual void Visit(std::string_view, std::vector<ColorRgba>&) {}
    virtual void Visit(std::string_view, SceneNode*&) {}
    virtual void Visit(std::string_view, std::vector<SceneNode*>&) {}
    virtual void Visit(std::string_view, CallbackList&) {}
    virtual void Visit(std::string_view, Prefab*&) {}
    virtual void Visit(std::string_view, RenderMaterial*&) {}
    virtual void Visit(std::string_view, std::vector<RenderMaterial*>&) {}
    virtual void Visit(std::string_view, SoundClip*&) {}
    virtual void Visit(std::string_view, Sprite*&) {}
    virtual void Visit(std::string_view, std::vector<Sprite*>&) {}
    // A structured value the component reads itself (animation states).
    virtual void VisitJson(std::string_view, nlohmann::json&) {}
    // A reference to a component of the named type (or a type derived from it).
    virtual void VisitComponent(std::string_view, std::string_view /*typeName*/, IsA, Component*&) {}
    virtual void VisitComponents(std::string_view, std::string_view /*typeName*/, IsA, std::vector<Component*>&) {}
    // An operation that content may call by name ("Cup.LevelReset").
    virtual void Operation(std::string_view, Delegate<void()>) {}

    // False for visitors that look only for operations: references are then not converted, so such a
    // look-up allocates nothing.
    virtual bool VisitsFields() const { return true; }

    template <class T> void Ref(std::string_view name, T*& ref) {
        if (!VisitsFields()) return;
        Component* c = ref;
        VisitComponent(name, T::kTypeName, &IsType<T>, c);
        ref = dynamic_cast<T*>(c);
    }
    template <class T> void Refs(std::string_view name, std::vector<T*>& refs) {
        if (!VisitsFields()) return;
        std::vector<Component*> list(refs.begin(), refs.end());
        VisitComponents(name, T::kTypeName, &IsType<T>, list);
        refs.clear();
        for (Component* c : list) refs.push_back(dynamic_cast<T*>(c));
    }

private:
    template <class T> static bool IsType(const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }
};

} // namespace brimful
