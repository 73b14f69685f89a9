#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"
#include "platform/scene/Prefab.h"

namespace brimful {

class Scene;
class SceneNode;
class Component;
class ComponentRegistry;
class AssetLibrary;

// Builds nodes and components from their JSON description, then binds every component's fields
// once all nodes exist (so references may point forward).
class NodeBuilder {
public:
    using Include = std::function<std::shared_ptr<const nlohmann::json>(const std::string&, ContentReport&)>;

    NodeBuilder(const ComponentRegistry& registry, Scene& scene, ContentReport& report, Include include);
    // fileRoot: the node relative paths of this file start from (null: the scene's roots).
    // fileRoot null with sceneLevel true: a top-level node of a scene file, whose paths start at
    // the scene's roots.
    SceneNode* BuildNode(const nlohmann::json& node, const std::string& pointer, const std::string& file,
                         SceneNode* parent, SceneNode* fileRoot, bool inactiveRoot, bool sceneLevel = false);
    void BindAll(const AssetLibrary& assets);
    const ContentOrigins& Origins() const { return m_Origins; }
    // Template descriptions by name: a node {"template": name, ...} builds a copy of one.
    void SetTemplates(const std::map<std::string, const nlohmann::json*>* templates) { m_Templates = templates; }

private:
    SceneNode* BuildFromTemplate(const nlohmann::json& node, const std::string& pointer, const std::string& file,
                                 SceneNode* parent, bool inactiveRoot);
    struct PendingBind {
        Component* component;
        const nlohmann::json* object;
        std::string pointer;
        std::string file;
        SceneNode* fileRoot;
    };
    const ComponentRegistry& m_Registry;
    Scene& m_Scene;
    ContentReport& m_Report;
    Include m_Include;
    std::vector<PendingBind> m_Pending;
    ContentOrigins m_Origins;
    std::vector<std::shared_ptr<const nlohmann::json>> m_Included;
    int m_Depth = 0;
    const std::map<std::string, const nlohmann::json*>* m_Templates = nullptr;
};

// A template described in a scene file; the pool copies it by building the description again.
class JsonPrefab : public Prefab {
public:
    JsonPrefab(std::string name, std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node,
               std::string file, std::string pointer, const ComponentRegistry& registry,
               const AssetLibrary& assets, NodeBuilder::Include include,
               std::shared_ptr<const std::map<std::string, const nlohmann::json*>> templates);
    SceneNode& Instantiate(Scene& scene, SceneNode* parent) override;
    // Builds one copy into a scratch scene and reports what is wrong with the description.
    void Check(Scene& scratch, ContentReport& report);

private:
    std::shared_ptr<const nlohmann::json> m_Doc;
    const nlohmann::json* m_Node;
    std::string m_File, m_Pointer;
    const ComponentRegistry& m_Registry;
    const AssetLibrary& m_Assets;
    NodeBuilder::Include m_IncludeFn;
    std::shared_ptr<const std::map<std::string, const nlohmann::json*>> m_Templates;
};

} // namespace brimful
