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
    // Bounds that keep a hostile or mistaken file from exhausting the stack, memory or time.
    static constexpr int kMaxIncludeDepth = 8; // files including files
    static constexpr int kMaxNesting = 64;  // node descriptions inside each other: children, includes, copies
    static constexpr int kMaxNodes = 20000; // nodes one build may make (the game scene makes about 1,500)

    using Include = std::function<std::shared_ptr<const nlohmann::json>(const std::string&, ContentReport&)>;

    NodeBuilder(const ComponentRegistry& registry, Scene& scene, ContentReport& report, Include include);
    // A top-level node of a scene file, whose paths start at the scene's roots.
    SceneNode* BuildSceneNode(const nlohmann::json& node, const std::string& pointer,
                              const std::string& file);
    // Builds a copy of the named template, whose description may not contain the template itself.
    SceneNode* BuildTemplate(const std::string& name, const nlohmann::json& node, const std::string& pointer,
                             const std::string& file, SceneNode* parent);
    void BindAll(const AssetLibrary& assets);
    int NodesBuilt() const { return m_Nodes; }
    const ContentOrigins& Origins() const { return m_Origins; }
    // Template descriptions by name: a node {"template": name, ...} builds a copy of one.
    void SetTemplates(const std::map<std::string, const nlohmann::json*>* templates) {
        m_Templates = templates;
    }

private:
    // Where a description is written: its file and its JSON pointer there.
    struct Source {
        const std::string& file;
        std::string pointer;
        std::string At(const std::string& key) const { return pointer + "/" + key; }
    };
    // Where relative paths in a description start.
    enum class Paths {
        FromNewNode,   // the node built is the root of its file or template copy
        FromFileRoot,  // an ancestor already built is
        FromSceneRoots // the scene file's own nodes
    };
    // Where a description is built.
    struct Site {
        SceneNode* parent = nullptr;
        Paths paths = Paths::FromNewNode;
        SceneNode* fileRoot = nullptr; // with Paths::FromFileRoot
        // A template copy stays inactive whatever it says, until the pool hands it out.
        bool keepInactive = false;
        // The site of this node's children.
        Site Below(SceneNode& node) const;
    };

    SceneNode* BuildNode(const nlohmann::json& node, const Source& source, const Site& site);
    SceneNode* BuildInclude(const nlohmann::json& node, const Source& source, const Site& site);
    SceneNode* BuildFromTemplate(const nlohmann::json& node, const Source& source, const Site& site);
    SceneNode* BuildPlain(const nlohmann::json& node, const Source& source, const Site& site);

    // Steps of a plain node.
    bool CountNode(const Source& source);
    void ReadSettings(const nlohmann::json& j, const Source& source, const Site& site, SceneNode& node);
    void ReadTransform(const nlohmann::json& j, const Source& source, SceneNode& node);
    void AddComponents(const nlohmann::json& j, const Source& source, SceneNode& node, SceneNode* fileRoot);
    void BuildChildren(const nlohmann::json& j, const Source& source, const Site& below);

    // Steps of a template instance.
    const nlohmann::json* FindTemplate(const nlohmann::json& instance, const Source& source);
    // The template's description with the instance's own keys, children and field values on top.
    std::shared_ptr<nlohmann::json> CopyForInstance(const nlohmann::json& description,
                                                    const nlohmann::json& instance, const Source& source);
    void SetFields(const nlohmann::json& set, nlohmann::json& copy, const Source& source);
    void PlaceParts(const nlohmann::json& place, nlohmann::json& copy, const Source& source);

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
    // Each file is read once per build, however often it is included.
    std::map<std::string, std::shared_ptr<const nlohmann::json>> m_IncludeCache;
    std::vector<std::string> m_IncludeChain;  // files being included, outermost first
    std::vector<std::string> m_TemplateChain; // templates being copied, outermost first
    int m_Nesting = 0;
    int m_Nodes = 0;
    bool m_TooMany = false;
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
