/*
 * Turns JSON descriptions into scene nodes and components in two phases. Building walks the tree,
 * creates nodes and components, and queues each component with a pointer to its description;
 * binding then lets each queued component read its fields. Includes and template instances go back
 * through the same walk, and the builder keeps their documents because the queue points into them.
 * BindAll must therefore run while the builder, the caller's document and the scene are still
 * alive. A prefab keeps a description and runs both phases with a new builder for each copy.
 */
#include "content/NodeBuilder.h"

#include <set>

#include "content/ComponentRegistry.h"
#include "content/JsonFieldBinder.h"
#include "platform/render/AssetLibrary.h"
#include "platform/scene/Scene.h"

namespace brimful {

using nlohmann::json;

namespace {
// Also ends the recursion when a file includes itself: eight nested includes are opened and the
// ninth is reported.
constexpr int kMaxIncludeDepth = 8;

// The part of a node description at a path of child names ("Parts/Mesh"); null when there is none.
json* FindPart(json& node, const std::string& path) {
    json* at = &node;
    std::string rest = path;
    // Takes one name per turn: "Parts/Mesh" first finds the child "Parts" and leaves "Mesh" for
    // the next turn. An empty path skips the loop and gives the node itself.
    while (at && !rest.empty()) {
        const auto slash = rest.find('/');
        const std::string part = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        // The search does not stop at a match, so among children of the same name the last one is
        // taken. An include has no name in this description, so it can't be found by the name its
        // file gives it.
        json* next = nullptr;
        if (at->contains("children") && (*at)["children"].is_array())
            for (auto& child : (*at)["children"])
                if (child.is_object() && child.value("name", "") == part) next = &child;
        at = next;
    }
    return at;
}
} // namespace

// The registry, scene and report are kept by reference and must outlive the builder.
NodeBuilder::NodeBuilder(const ComponentRegistry& registry, Scene& scene, ContentReport& report, Include include)
    : m_Registry(registry), m_Scene(scene), m_Report(report), m_Include(std::move(include)) {}

// Gives null when the description yields no node; a bad value inside a usable node is reported and
// skipped. inactiveRoot follows an include or template to the node it builds and forces that node
// off, but it is not passed on to children.
SceneNode* NodeBuilder::BuildNode(const json& j, const std::string& pointer, const std::string& file,
                                  SceneNode* parent, SceneNode* fileRoot, bool inactiveRoot, bool sceneLevel) {
    if (!j.is_object()) {
        m_Report.Add(file, pointer, "expected a node object");
        return nullptr;
    }
    if (auto inc = j.find("include"); inc != j.end()) {
        if (!inc->is_string() || j.size() != 1) {
            m_Report.Add(file, pointer, "expected {\"include\": \"file.json\"} and nothing else");
            return nullptr;
        }
        // The depth counts includes that are open now, not those already finished, so a file may
        // include any number of siblings.
        if (m_Depth >= kMaxIncludeDepth) {
            m_Report.Add(file, pointer + "/include", "files include each other too deeply");
            return nullptr;
        }
        const std::string included = inc->get<std::string>();
        // The include function is handed the report, so a null result adds no message here.
        auto doc = m_Include(included, m_Report);
        if (!doc) return nullptr;
        // Queued components will point into this document; without this share it could be freed
        // before BindAll reads it.
        m_Included.push_back(doc);
        ++m_Depth;
        // The pointer starts again at "" and the file root at null, so messages name the included
        // file and its relative paths start at its own top node.
        SceneNode* node = BuildNode(*doc, "", included, parent, nullptr, inactiveRoot);
        --m_Depth;
        return node;
    }
    // Handled before the key check because an instance allows other keys than a plain node.
    if (auto tpl = j.find("template"); tpl != j.end()) return BuildFromTemplate(j, pointer, file, parent, inactiveRoot);
    static const std::set<std::string> kKeys{"name", "note", "tag", "layer", "active", "position",
                                             "rotation", "scale", "components", "children"};
    for (const auto& [key, value] : j.items())
        if (!kKeys.count(key)) m_Report.Add(file, pointer + "/" + key, "unknown node key");
    // Tested before the node is created, so a nameless description leaves nothing in the scene and
    // its children are not built.
    if (!j.contains("name") || !j["name"].is_string()) {
        m_Report.Add(file, pointer + "/name", "expected the node's name as a string");
        return nullptr;
    }
    SceneNode& node = m_Scene.CreateNode(j["name"].get<std::string>(), parent);
    // Switched off before any component is added to it.
    if (inactiveRoot) node.SetActive(false);
    // The top node of an included file or a template instance becomes the start of its relative
    // paths. For a top-level node of a scene file the root stays null.
    const bool startsFile = fileRoot == nullptr && !sceneLevel;
    if (startsFile) fileRoot = &node;

    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string()) node.SetTag(it->get<std::string>());
        else m_Report.Add(file, pointer + "/tag", "expected a string");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) node.SetLayer(it->get<int>());
        else m_Report.Add(file, pointer + "/layer", "expected an integer from 0 to 31");
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) {
            // The forced inactive state wins over "active": true, though the type of the value is
            // still checked.
            if (!inactiveRoot) node.SetActive(it->get<bool>());
        } else {
            m_Report.Add(file, pointer + "/active", "expected true or false");
        }
    }
    Vec3 v;
    if (auto it = j.find("position"); it != j.end()) {
        if (JsonFieldBinder::ReadVec3(*it, v)) node.SetLocalPosition(v);
        else m_Report.Add(file, pointer + "/position", "expected [x, y] or [x, y, z]");
    }
    // A single number turns about z: 90 becomes {0, 0, 90}.
    if (auto it = j.find("rotation"); it != j.end()) {
        if (JsonFieldBinder::ReadVec3(*it, v)) node.SetLocalEuler(v);
        else if (it->is_number()) node.SetLocalEuler({0, 0, it->get<float>()});
        else m_Report.Add(file, pointer + "/rotation", "expected degrees about z, or [x, y, z] in degrees");
    }
    if (auto it = j.find("scale"); it != j.end()) {
        if (it->is_number()) node.SetLocalScale({it->get<float>(), it->get<float>(), it->get<float>()});
        else if (JsonFieldBinder::ReadVec3(*it, v, 1.0f)) node.SetLocalScale(v);
        else m_Report.Add(file, pointer + "/scale", "expected a number or [x, y, z]");
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) m_Report.Add(file, pointer + "/components", "expected an array of components");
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
                // The fields are not read yet, since a reference may name a node that is built
                // later. The entry points into the caller's JSON, which must not change or go away
                // before BindAll.
                m_Pending.push_back({component, &c, at, file, fileRoot});
                // Unlike the queue, origins stay after binding, so later checks can still trace a
                // component to its file and path.
                m_Origins[component] = {file, at};
            }
    }
    // A root that is still null means a scene file, and the children are told so through
    // sceneLevel; otherwise each would take itself for the top of a file.
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) m_Report.Add(file, pointer + "/children", "expected an array of nodes");
        else
            for (std::size_t i = 0; i < it->size(); ++i)
                BuildNode((*it)[i], pointer + "/children/" + std::to_string(i), file, &node, fileRoot, false, fileRoot == nullptr);
    }
    return &node;
}

// Edits a copy and then builds it, leaving the template as it was. The order is own keys, added
// children, "set", then "place", so the last two can also reach children that the instance added,
// and a "place" value wins over an earlier one.
SceneNode* NodeBuilder::BuildFromTemplate(const json& j, const std::string& pointer, const std::string& file,
                                          SceneNode* parent, bool inactiveRoot) {
    static const std::set<std::string> kKeys{"template", "name", "note", "tag", "active", "position", "rotation",
                                             "scale", "set", "place", "children"};
    for (const auto& [key, value] : j.items())
        if (!kKeys.count(key)) m_Report.Add(file, pointer + "/" + key, "unknown key of a template instance");
    // The string test comes first because get would throw on another type. The template map is
    // null until SetTemplates is called.
    if (!j["template"].is_string() || m_Templates == nullptr || !m_Templates->count(j["template"].get<std::string>())) {
        m_Report.Add(file, pointer + "/template", "no template named " + j["template"].dump());
        return nullptr;
    }
    // The instance is the template's description with the instance's own keys and field values on top.
    auto copy = std::make_shared<json>(*m_Templates->at(j["template"].get<std::string>()));
    // Each value is replaced whole: a template position of [1, 2] and an instance position of [5,
    // 0] give [5, 0].
    for (const char* key : {"name", "tag", "active", "position", "rotation", "scale"})
        if (j.contains(key)) (*copy)[key] = j[key];
    if (j.contains("children")) {
        if (!j["children"].is_array()) m_Report.Add(file, pointer + "/children", "expected an array of nodes");
        else {
            // Indexing adds a null entry when the template has no children, which the next line
            // turns into an array. Added nodes follow the template's own.
            json& children = (*copy)["children"];
            if (!children.is_array()) children = json::array();
            for (const auto& child : j["children"]) children.push_back(child);
        }
    }
    if (auto set = j.find("set"); set != j.end()) {
        if (!set->is_object()) m_Report.Add(file, pointer + "/set", "expected {\"path:Type\": {fields}}");
        else
            for (const auto& [target, fields] : set->items()) {
                const std::string at = pointer + "/set/" + target;
                // Splits at the last colon: "Parts/Mesh:Cannon" means the Cannon at Parts/Mesh,
                // and plain "Cannon" means the one on the instance's top node.
                const auto colon = target.rfind(':');
                const std::string path = colon == std::string::npos ? "" : target.substr(0, colon);
                const std::string type = colon == std::string::npos ? target : target.substr(colon + 1);
                json* node = FindPart(*copy, path);
                // Such a part is not expanded yet, so it has no components to search here. The
                // type alone is the key, so the values go to the part's top node when it is built.
                if (node && node->contains("template") && fields.is_object()) {
                    // A part that is itself a template instance takes the values through its own "set".
                    json& nested = (*node)["set"][type];
                    // Merged field by field, so other values the part already sets for this type
                    // remain.
                    for (const auto& [field, value] : fields.items()) nested[field] = value;
                    continue;
                }
                // With several components of this type on the node, the last one takes the values.
                json* component = nullptr;
                if (node && node->contains("components") && (*node)["components"].is_array())
                    for (auto& c : (*node)["components"])
                        if (c.is_object() && c.value("type", "") == type) component = &c;
                if (component == nullptr || !fields.is_object()) {
                    m_Report.Add(file, at, "the template has no " + type + (path.empty() ? "" : " at \"" + path + "\"") +
                                               " to set fields of (expected {fields})");
                    continue;
                }
                // Names are not checked here; a misspelt field is copied and comes up in BindAll's
                // search for unknown fields.
                for (const auto& [field, value] : fields.items()) (*component)[field] = value;
            }
    }
    if (auto place = j.find("place"); place != j.end()) {
        // {"Child/Path": {"position": ..., "rotation": ..., "scale": ..., "active": ...}} moves parts of the copy.
        if (!place->is_object()) m_Report.Add(file, pointer + "/place", "expected {\"child/path\": {\"position\": ...}}");
        else
            for (const auto& [path, keys] : place->items()) {
                json* node = FindPart(*copy, path);
                if (node == nullptr || !keys.is_object()) {
                    m_Report.Add(file, pointer + "/place/" + path, "the template has no part \"" + path + "\" to place");
                    continue;
                }
                // A key that is not allowed is reported and left out, while the others for the
                // same part still apply.
                for (const auto& [key, value] : keys.items()) {
                    if (key == "position" || key == "rotation" || key == "scale" || key == "active") (*node)[key] = value;
                    else m_Report.Add(file, pointer + "/place/" + path + "/" + key, "expected position, rotation, scale or active");
                }
            }
    }
    // The copy is local, and the queue will point into it, so the builder must share it before
    // this method returns.
    m_Included.push_back(copy);
    // Paths inside the instance are relative to the instance itself.
    return BuildNode(*copy, pointer, file, parent, nullptr, inactiveRoot);
}

// Describe must run before the report of unknown fields, which needs to know the fields it asked
// for. Clearing the queue lets more nodes be built and bound later without binding these again.
void NodeBuilder::BindAll(const AssetLibrary& assets) {
    for (const PendingBind& p : m_Pending) {
        JsonFieldBinder binder(*p.object, p.pointer, p.file, p.fileRoot, m_Scene, assets, m_Report);
        p.component->Describe(binder);
        binder.ReportUnknownFields(p.component->TypeName());
    }
    m_Pending.clear();
}

// The node is a raw pointer, and holding the shared document keeps it valid as long as it points
// into that document. The registry and assets must outlive the prefab.
JsonPrefab::JsonPrefab(std::string name, std::shared_ptr<const json> doc, const json* node, std::string file,
                       std::string pointer, const ComponentRegistry& registry, const AssetLibrary& assets,
                       NodeBuilder::Include include,
                       std::shared_ptr<const std::map<std::string, const nlohmann::json*>> templates)
    : Prefab(std::move(name)), m_Doc(std::move(doc)), m_Node(node), m_File(std::move(file)),
      m_Pointer(std::move(pointer)), m_Registry(registry), m_Assets(assets), m_IncludeFn(std::move(include)),
      m_Templates(std::move(templates)) {}

// Builds a full copy from the description on each call and returns it switched off. Messages go to
// a local report that is dropped on return.
SceneNode& JsonPrefab::Instantiate(Scene& scene, SceneNode* parent) {
    ContentReport report;
    NodeBuilder builder(m_Registry, scene, report, m_IncludeFn);
    builder.SetTemplates(m_Templates.get());
    SceneNode* root = builder.BuildNode(*m_Node, m_Pointer, m_File, parent, nullptr, true);
    // Must happen before the builder goes out of scope, because it owns the documents its queue
    // points into.
    builder.BindAll(m_Assets);
    if (root == nullptr) {
        // Checked when the file was loaded; an empty inactive node keeps the pool safe regardless.
        root = &scene.CreateNode(Name(), parent);
        root->SetActive(false);
    }
    return *root;
}

// Takes the same steps as Instantiate but writes to the caller's report. The nodes it builds stay
// in the scratch scene.
void JsonPrefab::Check(Scene& scratch, ContentReport& report) {
    NodeBuilder builder(m_Registry, scratch, report, m_IncludeFn);
    builder.SetTemplates(m_Templates.get());
    builder.BuildNode(*m_Node, m_Pointer, m_File, nullptr, nullptr, true);
    builder.BindAll(m_Assets);
}

} // namespace brimful
