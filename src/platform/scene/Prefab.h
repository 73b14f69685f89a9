#pragma once

#include <functional>
#include <string>

namespace brimful {

class Scene;
class SceneNode;

// A template the object pool copies: it builds a fresh, inactive copy of its subtree on request.
class Prefab {
public:
    explicit Prefab(std::string name) : m_Name(std::move(name)) {}
    virtual ~Prefab() = default;
    const std::string& Name() const { return m_Name; }
    // Builds an inactive copy under the parent (or at the root); its components are configured
    // but have not run their created calls yet.
    virtual SceneNode& Instantiate(Scene& scene, SceneNode* parent) = 0;

private:
    std::string m_Name;
};

// A template built by code: tests and code-made scenes.
class CodePrefab : public Prefab {
public:
    using Builder = std::function<void(SceneNode& root)>;
    CodePrefab(std::string name, Builder builder) : Prefab(std::move(name)), m_Builder(std::move(builder)) {}
    SceneNode& Instantiate(Scene& scene, SceneNode* parent) override;

private:
    Builder m_Builder;
};

} // namespace brimful
