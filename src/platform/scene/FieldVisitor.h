#pragma once

#include <string>
#include <string_view>
#include <type_traits>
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
class FieldVisitor;

// The limits of one described field, stated beside it in Describe:
//     v.Field("m_FadeSpeed", m_FadeSpeed).Range(0.01f, 0.1f);
// Only a visitor that checks limits hears of a value outside them; the others pay one comparison.
template <class T> class FieldLimits {
public:
    FieldLimits(FieldVisitor& visitor, std::string_view name, const T& value)
        : m_Visitor(visitor), m_Name(name), m_Value(value) {}

    // From low to high, both included.
    FieldLimits& Range(T low, T high, std::string_view what = Noun()) requires std::is_arithmetic_v<T>;
    FieldLimits& AtLeast(T low, std::string_view what = Noun()) requires std::is_arithmetic_v<T>;
    FieldLimits& Above(T low, std::string_view what = Noun()) requires std::is_arithmetic_v<T>;
    // Any other limit: `holds(value)` is false outside it; `expected` ends "expected ...".
    template <class Holds> FieldLimits& Require(Holds holds, std::string_view expected);

private:
    static constexpr std::string_view Noun() { return std::is_integral_v<T> ? "an integer" : "a number"; }
    void Refuse(std::string_view what, std::string_view relation, double first, const double* second);

    FieldVisitor& m_Visitor;
    std::string_view m_Name;
    const T& m_Value;
};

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
    virtual void VisitComponents(std::string_view, std::string_view /*typeName*/, IsA,
                                 std::vector<Component*>&) {}
    // An operation that content may call by name ("Cup.LevelReset").
    virtual void Operation(std::string_view, Delegate<void()>) {}

    // False for visitors that look only for operations: references are then not converted, so such a
    // look-up allocates nothing.
    virtual bool VisitsFields() const { return true; }

    // Visits a field and returns its limits, to be stated beside it.
    template <class T> FieldLimits<T> Field(std::string_view name, T& value) {
        Visit(name, value);
        return FieldLimits<T>(*this, name, value);
    }
    // A limit that joins fields of one component, reported at `field`; state it after the fields it reads.
    void Require(std::string_view field, bool holds, std::string_view expected) {
        if (!holds && ChecksLimits()) OutsideLimits(field, std::string(expected));
    }
    // True for visitors that report values outside their limits (the content loader).
    virtual bool ChecksLimits() const { return false; }
    // `expected` says what the field should hold ("an integer >= 1").
    virtual void OutsideLimits(std::string_view /*field*/, const std::string& /*expected*/) {}
    // A bound as content writes it: 0.01, not 0.009999999776.
    static std::string BoundText(double bound);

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

template <class T>
FieldLimits<T>& FieldLimits<T>::Range(T low, T high, std::string_view what) requires std::is_arithmetic_v<T> {
    const double high64 = static_cast<double>(high);
    if (!(m_Value >= low && m_Value <= high)) Refuse(what, " from ", static_cast<double>(low), &high64);
    return *this;
}

template <class T>
FieldLimits<T>& FieldLimits<T>::AtLeast(T low, std::string_view what) requires std::is_arithmetic_v<T> {
    if (!(m_Value >= low)) Refuse(what, " >= ", static_cast<double>(low), nullptr);
    return *this;
}

template <class T>
FieldLimits<T>& FieldLimits<T>::Above(T low, std::string_view what) requires std::is_arithmetic_v<T> {
    if (!(m_Value > low)) Refuse(what, " > ", static_cast<double>(low), nullptr);
    return *this;
}

template <class T>
template <class Holds>
FieldLimits<T>& FieldLimits<T>::Require(Holds holds, std::string_view expected) {
    m_Visitor.Require(m_Name, holds(m_Value), expected);
    return *this;
}

template <class T>
void FieldLimits<T>::Refuse(std::string_view what, std::string_view relation, double first,
                            const double* second) {
    if (!m_Visitor.ChecksLimits()) return;
    std::string expected = std::string(what) + std::string(relation) + FieldVisitor::BoundText(first);
    if (second) expected += " to " + FieldVisitor::BoundText(*second);
    m_Visitor.OutsideLimits(m_Name, expected);
}

} // namespace brimful
