#include "platform/content/NodeBuilder.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/JsonFieldBinder.h"
#include "platform/render/AssetLibrary.h"
#include "platform/scene/Scene.h"

namespace brimful {

using nlohmann::json;

namespace {

// A description's "name" or "type" when it is a string; empty otherwise.
std::string TextOf(const json& object, const char* key) {
    if (!object.is_object()) return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The part of a node description at a path of child names ("Parts/Mesh"); null when there is none.
json* FindPart(json& node, const std::string& path) {
    json* at = &node;
    std::string rest = path;
    while (at && !rest.empty()) {
        const auto slash = rest.find('/');
        const std::string part = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        json* next = nullptr;
        if (at->is_object() && at->contains("children") && (*at)["children"].is_array())
            for (auto& child : (*at)["children"])
                if (child.is_object() && TextOf(child, "name") == part) next = &child;
        at = next;
    }
    return at;
}

std::string Chain(const std::vector<std::string>& chain, const std::string& last) {
    std::string text;
    for (const std::string& link : chain) text += link + " > ";
    return text + last;
}

// Counts one level of nesting for as long as it lives.
class NestingLevel {
public:
    explicit NestingLevel(int& nesting) : m_Nesting(++nesting) {}
    ~NestingLevel() { --m_Nesting; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& m_Nesting;
};

} // namespace

NodeBuilder::NodeBuilder(const ComponentRegistry& registry, Scene& scene, ContentReport& report,
                         Include include)
    : m_Registry(registry), m_Scene(scene), m_Report(report), m_Include(std::move(include)) {}

SceneNode* NodeBuilder::BuildNode(const json& j, const std::string& pointer, const std::string& file,
                                  SceneNode* parent, SceneNode* fileRoot, bool inactiveRoot,
                                  bool sceneLevel) {
    if (m_TooMany) return nullptr;
    if (!j.is_object()) {
        m_Report.Add(file, pointer, "expected a node object");
        return nullptr;
    }
    if (m_Nesting >= kMaxNesting) {
        m_Report.Add(file, pointer,
                     "nodes nested more than " + std::to_string(kMaxNesting) +
                         " deep (children, includes and template copies together)");
        return nullptr;
    }
    NestingLevel level(m_Nesting);
    if (j.contains("include")) return BuildInclude(j, pointer, file, parent, inactiveRoot);
    if (j.contains("template")) return BuildFromTemplate(j, pointer, file, parent, inactiveRoot);
    return BuildPlain(j, pointer, file, parent, fileRoot, inactiveRoot, sceneLevel);
}

SceneNode* NodeBuilder::BuildTemplate(const std::string& name, const json& node, const std::string& pointer,
                                      const std::string& file, SceneNode* parent) {
    m_TemplateChain.push_back(name);
    SceneNode* root = BuildNode(node, pointer, file, parent, nullptr, true);
    m_TemplateChain.pop_back();
    return root;
}

SceneNode* NodeBuilder::BuildInclude(const json& j, const std::string& pointer, const std::string& file,
                                     SceneNode* parent, bool inactiveRoot) {
    const json& inc = j["include"];
    if (!inc.is_string() || j.size() != 1) {
        m_Report.Add(file, pointer, "expected {\"include\": \"file.json\"} and nothing else");
        return nullptr;
    }
    const std::string included = inc.get<std::string>();
    if (std::find(m_IncludeChain.begin(), m_IncludeChain.end(), included) != m_IncludeChain.end() ||
        included == file) {
        m_Report.Add(file, pointer + "/include",
                     "the file includes itself (" + Chain(m_IncludeChain, included) + ")");
        return nullptr;
    }
    if (static_cast<int>(m_IncludeChain.size()) >= kMaxIncludeDepth) {
        m_Report.Add(file, pointer + "/include",
                     "files include each other more than " + std::to_string(kMaxIncludeDepth) + " deep");
        return nullptr;
    }
    auto cached = m_IncludeCache.find(included);
    if (cached == m_IncludeCache.end())
        cached = m_IncludeCache.emplace(included, m_Include(included, m_Report)).first;
    const std::shared_ptr<const json> doc = cached->second;
    if (!doc) return nullptr;
    m_Included.push_back(doc);
    m_IncludeChain.push_back(included);
    SceneNode* node = BuildNode(*doc, "", included, parent, nullptr, inactiveRoot);
    m_IncludeChain.pop_back();
    return node;
}

SceneNode* NodeBuilder::BuildPlain(const json& j, const std::string& pointer, const std::string& file,
                                   SceneNode* parent, SceneNode* fileRoot, bool inactiveRoot,
                                   bool sceneLevel) {
    static const std::set<std::string> kKeys{"name",     "note",     "tag",   "layer",      "active",
                                             "position", "rotation", "scale", "components", "children"};
    for (const auto& [key, value] : j.items())
        if (!kKeys.count(key)) m_Report.Add(file, pointer + "/" + key, "unknown node key");
    if (!j.contains("name") || !j["name"].is_string()) {
        m_Report.Add(file, pointer + "/name", "expected the node's name as a string");
        return nullptr;
    }
    if (++m_Nodes > kMaxNodes) {
        m_Report.Add(file, pointer,
                     "more than " + std::to_string(kMaxNodes) +
                         " nodes in one build (a template or include that multiplies?)");
        m_TooMany = true;
        return nullptr;
    }
    SceneNode& node = m_Scene.CreateNode(j["name"].get<std::string>(), parent);
    if (inactiveRoot) node.SetActive(false);
    const bool startsFile = fileRoot == nullptr && !sceneLevel;
    if (startsFile) fileRoot = &node;

    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            node.SetTag(it->get<std::string>());
        else
            m_Report.Add(file, pointer + "/tag", "expected a string");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        int layer = 0;
        if (JsonFieldBinder::ReadInt(*it, layer) && layer >= 0 && layer < 32)
            node.SetLayer(layer);
        else
            m_Report.Add(file, pointer + "/layer", "expected an integer from 0 to 31");
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) {
            if (!inactiveRoot) node.SetActive(it->get<bool>());
        } else {
            m_Report.Add(file, pointer + "/active", "expected true or false");
        }
    }
    constexpr float kFar = JsonFieldBinder::kMaxCoordinate;
    const auto near = [](Vec3 v, float bound) {
        return std::abs(v.x) <= bound && std::abs(v.y) <= bound && std::abs(v.z) <= bound;
    };
    Vec3 v;
    if (auto it = j.find("position"); it != j.end()) {
        if (JsonFieldBinder::ReadVec3(*it, v) && near(v, kFar))
            node.SetLocalPosition(v);
        else
            m_Report.Add(file, pointer + "/position",
                         "expected [x, y] or [x, y, z] within 10000 of the parent");
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        float degrees = 0;
        if (JsonFieldBinder::ReadVec3(*it, v) && near(v, 360000))
            node.SetLocalEuler(v);
        else if (JsonFieldBinder::ReadFloat(*it, degrees) && std::abs(degrees) <= 360000)
            node.SetLocalEuler({0, 0, degrees});
        else
            m_Report.Add(file, pointer + "/rotation", "expected degrees about z, or [x, y, z] in degrees");
    }
    if (auto it = j.find("scale"); it != j.end()) {
        float s = 1;
        if (JsonFieldBinder::ReadFloat(*it, s) && std::abs(s) <= kFar)
            node.SetLocalScale({s, s, s});
        else if (JsonFieldBinder::ReadVec3(*it, v, 1.0f) && near(v, kFar))
            node.SetLocalScale(v);
        else
            m_Report.Add(file, pointer + "/scale", "expected a number or [x, y, z] within 10000");
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array())
            m_Report.Add(file, pointer + "/components", "expected an array of components");
        else
            for (std::size_t i = 0; i < it->size(); ++i) {
                const json& c = (*it)[i];
                const std::string at = pointer + "/components/" + std::to_string(i);
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    m_Report.Add(file, at, "expected a component object with a string \"type\"");
                    continue;
                }
                const std::string type = c["type"].get<std::string>();
                Component* component = m_Registry.Create(type, node);
                if (component == nullptr) {
                    m_Report.Add(file, at + "/type", "unknown component type \"" + type + "\"");
                    continue;
                }
                m_Pending.push_back({component, &c, at, file, fileRoot});
                m_Origins[component] = {file, at};
            }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array())
            m_Report.Add(file, pointer + "/children", "expected an array of nodes");
        else
            for (std::size_t i = 0; i < it->size() && !m_TooMany; ++i)
                BuildNode((*it)[i], pointer + "/children/" + std::to_string(i), file, &node, fileRoot, false,
                          fileRoot == nullptr);
    }
    return &node;
}

SceneNode* NodeBuilder::BuildFromTemplate(const json& j, const std::string& pointer, const std::string& file,
                                          SceneNode* parent, bool inactiveRoot) {
    static const std::set<std::string> kKeys{"template", "name",  "note", "tag",   "active",  "position",
                                             "rotation", "scale", "set",  "place", "children"};
    for (const auto& [key, value] : j.items())
        if (!kKeys.count(key)) m_Report.Add(file, pointer + "/" + key, "unknown key of a template instance");
    const std::string name = TextOf(j, "template");
    if (!j["template"].is_string() || m_Templates == nullptr || !m_Templates->count(name)) {
        m_Report.Add(file, pointer + "/template", "no template named " + j["template"].dump());
        return nullptr;
    }
    if (std::find(m_TemplateChain.begin(), m_TemplateChain.end(), name) != m_TemplateChain.end()) {
        m_Report.Add(file, pointer + "/template",
                     "the template contains itself (" + Chain(m_TemplateChain, name) + ")");
        return nullptr;
    }
    const json* description = m_Templates->at(name);
    if (!description->is_object()) {
        m_Report.Add(file, pointer + "/template", "the template \"" + name + "\" is not a node object");
        return nullptr;
    }
    // The instance is the template's description with the instance's own keys and field values on top.
    auto copy = std::make_shared<json>(*description);
    for (const char* key : {"name", "tag", "active", "position", "rotation", "scale"})
        if (j.contains(key)) (*copy)[key] = j[key];
    if (j.contains("children")) {
        if (!j["children"].is_array())
            m_Report.Add(file, pointer + "/children", "expected an array of nodes");
        else {
            json& children = (*copy)["children"];
            if (!children.is_array()) children = json::array();
            for (const auto& child : j["children"]) children.push_back(child);
        }
    }
    SetParts(j, *copy, pointer, file);
    m_Included.push_back(copy);
    // Paths inside the instance are relative to the instance itself.
    m_TemplateChain.push_back(name);
    SceneNode* node = BuildNode(*copy, pointer, file, parent, nullptr, inactiveRoot);
    m_TemplateChain.pop_back();
    return node;
}

void NodeBuilder::SetParts(const json& j, json& copy, const std::string& pointer, const std::string& file) {
    if (auto set = j.find("set"); set != j.end()) {
        if (!set->is_object())
            m_Report.Add(file, pointer + "/set", "expected {\"path:Type\": {fields}}");
        else
            for (const auto& [target, fields] : set->items()) {
                const std::string at = pointer + "/set/" + target;
                const auto colon = target.rfind(':');
                const std::string path = colon == std::string::npos ? "" : target.substr(0, colon);
                const std::string type = colon == std::string::npos ? target : target.substr(colon + 1);
                json* node = FindPart(copy, path);
                if (node && node->is_object() && node->contains("template") && fields.is_object()) {
                    // A part that is itself a template instance takes the values through its own "set".
                    json& nested = (*node)["set"];
                    if (!nested.is_object()) nested = json::object();
                    json& values = nested[type];
                    if (!values.is_object()) values = json::object();
                    for (const auto& [field, value] : fields.items()) values[field] = value;
                    continue;
                }
                json* component = nullptr;
                if (node && node->is_object() && node->contains("components") &&
                    (*node)["components"].is_array())
                    for (auto& c : (*node)["components"])
                        if (c.is_object() && TextOf(c, "type") == type) component = &c;
                if (component == nullptr || !fields.is_object()) {
                    m_Report.Add(file, at,
                                 "the template has no " + type +
                                     (path.empty() ? "" : " at \"" + path + "\"") +
                                     " to set fields of (expected {fields})");
                    continue;
                }
                for (const auto& [field, value] : fields.items()) (*component)[field] = value;
            }
    }
    if (auto place = j.find("place"); place != j.end()) {
        // {"Child/Path": {"position": ..., "rotation": ..., "scale": ..., "active": ...}} moves parts of the
        // copy.
        if (!place->is_object())
            m_Report.Add(file, pointer + "/place", "expected {\"child/path\": {\"position\": ...}}");
        else
            for (const auto& [path, keys] : place->items()) {
                json* node = FindPart(copy, path);
                if (node == nullptr || !node->is_object() || !keys.is_object()) {
                    m_Report.Add(file, pointer + "/place/" + path,
                                 "the template has no part \"" + path + "\" to place");
                    continue;
                }
                for (const auto& [key, value] : keys.items()) {
                    if (key == "position" || key == "rotation" || key == "scale" || key == "active")
                        (*node)[key] = value;
                    else
                        m_Report.Add(file, pointer + "/place/" + path + "/" + key,
                                     "expected position, rotation, scale or active");
                }
            }
    }
}

void NodeBuilder::BindAll(const AssetLibrary& assets) {
    for (const PendingBind& p : m_Pending) {
        JsonFieldBinder binder(*p.object, p.pointer, p.file, p.fileRoot, m_Scene, assets, m_Report);
        p.component->Describe(binder);
        binder.ReportUnknownFields(p.component->TypeName());
    }
    m_Pending.clear();
}

JsonPrefab::JsonPrefab(std::string name, std::shared_ptr<const json> doc, const json* node, std::string file,
                       std::string pointer, const ComponentRegistry& registry, const AssetLibrary& assets,
                       NodeBuilder::Include include,
                       std::shared_ptr<const std::map<std::string, const nlohmann::json*>> templates)
    : Prefab(std::move(name)), m_Doc(std::move(doc)), m_Node(node), m_File(std::move(file)),
      m_Pointer(std::move(pointer)), m_Registry(registry), m_Assets(assets), m_IncludeFn(std::move(include)),
      m_Templates(std::move(templates)) {}

SceneNode& JsonPrefab::Instantiate(Scene& scene, SceneNode* parent) {
    ContentReport report;
    NodeBuilder builder(m_Registry, scene, report, m_IncludeFn);
    builder.SetTemplates(m_Templates.get());
    SceneNode* root = nullptr;
    try {
        root = builder.BuildTemplate(Name(), *m_Node, m_Pointer, m_File, parent);
        builder.BindAll(m_Assets);
    } catch (const nlohmann::json::exception&) {
        root = nullptr;
    }
    if (root == nullptr) {
        // Checked when the file was loaded; an empty inactive node keeps the pool safe regardless.
        root = &scene.CreateNode(Name(), parent);
        root->SetActive(false);
    }
    return *root;
}

void JsonPrefab::Check(Scene& scratch, ContentReport& report) {
    NodeBuilder builder(m_Registry, scratch, report, m_IncludeFn);
    builder.SetTemplates(m_Templates.get());
    builder.BuildTemplate(Name(), *m_Node, m_Pointer, m_File, nullptr);
    builder.BindAll(m_Assets);
}

} // namespace brimful
