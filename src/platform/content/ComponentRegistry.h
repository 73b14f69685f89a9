#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/scene/SceneNode.h"

namespace brimful {

// Makes components by the type names content files use; the game registers every type its content may name.
class ComponentRegistry {
public:
    using Factory = Component& (*)(SceneNode&);

    template <class T> void Register() {
        m_Factories[std::string(T::kTypeName)] = [](SceneNode& node) -> Component& {
            return node.AddComponent<T>();
        };
    }
    Component* Create(std::string_view typeName, SceneNode& node) const {
        auto it = m_Factories.find(std::string(typeName));
        return it == m_Factories.end() ? nullptr : &it->second(node);
    }
    bool Knows(std::string_view typeName) const { return m_Factories.count(std::string(typeName)) != 0; }

private:
    std::map<std::string, Factory> m_Factories;
};

} // namespace brimful
