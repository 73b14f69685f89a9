/*
 * Builds scene nodes from JSON descriptions in two passes. BuildNode recurses through the tree,
 * sends each object to BuildInclude, BuildFromTemplate or BuildPlain, and queues the components it
 * creates in m_Pending; BindAll then fills their fields, when references can reach nodes made
 * later. The queue holds pointers into the JSON, so the builder keeps included files and template
 * copies in m_Included. Nesting, include depth and node count are capped, and problems are
 * gathered in the report so that one run can show many. JsonPrefab runs both passes anew for each
 * instance.
 */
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
    // An empty path gives the node itself. The walk sees just what the JSON holds: for a part that
    // is a template instance, the children from its template are not there yet. When siblings
    // share a name, the last one is taken.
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
    // Raised here and lowered by the destructor, so the count stays right on an early return and
    // when an exception passes through.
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

// Works out the Site for the children of node. Under a scene root, paths keep starting at the
// scene's roots; otherwise the first node built becomes the file root and its descendants inherit
// it. keepInactive is not handed on, as it concerns just the root of a template.
NodeBuilder::Site NodeBuilder::Site::Below(SceneNode& node) const {
    Site below;
    below.parent = &node;
    if (paths == Paths::FromSceneRoots) {
        below.paths = Paths::FromSceneRoots;
    } else {
        below.paths = Paths::FromFileRoot;
        below.fileRoot = paths == Paths::FromNewNode ? &node : fileRoot;
    }
    return below;
}

SceneNode* NodeBuilder::BuildSceneNode(const json& node, const std::string& pointer,
                                       const std::string& file) {
    Site site;
    site.paths = Paths::FromSceneRoots;
    return BuildNode(node, {file, pointer}, site);
}

// Builds the root under parent and keeps it inactive whatever its "active" says. The name goes on
// the chain first, so an instance of the same template deeper inside is refused instead of
// recursing without end.
SceneNode* NodeBuilder::BuildTemplate(const std::string& name, const json& node, const std::string& pointer,
                                      const std::string& file, SceneNode* parent) {
    Site site;
    site.parent = parent;
    site.keepInactive = true;
    m_TemplateChain.push_back(name);
    SceneNode* root = BuildNode(node, {file, pointer}, site);
    m_TemplateChain.pop_back();
    return root;
}

// Null means that this node was not built and the reason is in the report; the caller may go on
// with its siblings unless the node limit was hit.
SceneNode* NodeBuilder::BuildNode(const json& j, const Source& source, const Site& site) {
    if (m_TooMany) return nullptr;
    if (!j.is_object()) {
        m_Report.Add(source.file, source.pointer, "expected a node object");
        return nullptr;
    }
    // An include or a template instance uses one level for itself and another for the node it
    // leads to, so the depth of the finished scene may be less than this count.
    if (m_Nesting >= kMaxNesting) {
        m_Report.Add(source.file, source.pointer,
                     "nodes nested more than " + std::to_string(kMaxNesting) +
                         " deep (children, includes and template copies together)");
        return nullptr;
    }
    NestingLevel level(m_Nesting);
    if (j.contains("include")) return BuildInclude(j, source, site);
    if (j.contains("template")) return BuildFromTemplate(j, source, site);
    return BuildPlain(j, source, site);
}

SceneNode* NodeBuilder::BuildInclude(const json& j, const Source& source, const Site& site) {
    const json& inc = j["include"];
    if (!inc.is_string() || j.size() != 1) {
        m_Report.Add(source.file, source.pointer, "expected {\"include\": \"file.json\"} and nothing else");
        return nullptr;
    }
    const std::string included = inc.get<std::string>();
    // source.file is compared too, because the outermost file is not put on the chain; without
    // this, a file that includes itself would be read again before the loop is noticed.
    if (std::find(m_IncludeChain.begin(), m_IncludeChain.end(), included) != m_IncludeChain.end() ||
        included == source.file) {
        m_Report.Add(source.file, source.At("include"),
                     "the file includes itself (" + Chain(m_IncludeChain, included) + ")");
        return nullptr;
    }
    if (static_cast<int>(m_IncludeChain.size()) >= kMaxIncludeDepth) {
        m_Report.Add(source.file, source.At("include"),
                     "files include each other more than " + std::to_string(kMaxIncludeDepth) + " deep");
        return nullptr;
    }
    auto cached = m_IncludeCache.find(included);
    // A failed read is cached as null too, so a bad file that is included ten times is read, and
    // its faults reported, once.
    if (cached == m_IncludeCache.end())
        cached = m_IncludeCache.emplace(included, m_Include(included, m_Report)).first;
    const std::shared_ptr<const json> doc = cached->second;
    if (!doc) return nullptr;
    // Components built from this file keep pointers into it until BindAll has run.
    m_Included.push_back(doc);
    // An included file's paths start at its own root.
    Site inFile;
    inFile.parent = site.parent;
    inFile.keepInactive = site.keepInactive;
    m_IncludeChain.push_back(included);
    SceneNode* node = BuildNode(*doc, {included, ""}, inFile);
    m_IncludeChain.pop_back();
    return node;
}

SceneNode* NodeBuilder::BuildPlain(const json& j, const Source& source, const Site& site) {
    // An unknown key is a fault but does not stop the build, so later faults show up in the same
    // run. "note" is accepted and has no effect on the node.
    static const std::set<std::string> kKeys{"name",     "note",     "tag",   "layer",      "active",
                                             "position", "rotation", "scale", "components", "children"};
    for (const auto& [key, value] : j.items())
        if (!kKeys.count(key)) m_Report.Add(source.file, source.At(key), "unknown node key");
    if (!j.contains("name") || !j["name"].is_string()) {
        m_Report.Add(source.file, source.At("name"), "expected the node's name as a string");
        return nullptr;
    }
    // Counted before the node is created, so one build cannot put more nodes than the limit into
    // the scene.
    if (!CountNode(source)) return nullptr;
    SceneNode& node = m_Scene.CreateNode(j["name"].get<std::string>(), site.parent);
    if (site.keepInactive) node.SetActive(false);
    const Site below = site.Below(node);
    ReadSettings(j, source, site, node);
    ReadTransform(j, source, node);
    AddComponents(j, source, node, below.fileRoot);
    BuildChildren(j, source, below);
    return &node;
}

bool NodeBuilder::CountNode(const Source& source) {
    // The limit itself is allowed; the next node sets m_TooMany, and BuildNode returns at once
    // from then on. The fault is thus given once, and templates that double the nodes at each
    // level stop early instead of filling memory.
    if (++m_Nodes <= kMaxNodes) return true;
    m_Report.Add(source.file, source.pointer,
                 "more than " + std::to_string(kMaxNodes) +
                     " nodes in one build (a template or include that multiplies?)");
    m_TooMany = true;
    return false;
}

void NodeBuilder::ReadSettings(const json& j, const Source& source, const Site& site, SceneNode& node) {
    if (auto it = j.find("tag"); it != j.end()) {
        if (it->is_string())
            node.SetTag(it->get<std::string>());
        else
            m_Report.Add(source.file, source.At("tag"), "expected a string");
    }
    if (auto it = j.find("layer"); it != j.end()) {
        int layer = 0;
        if (JsonFieldBinder::ReadInt(*it, layer) && layer >= 0 && layer < 32)
            node.SetLayer(layer);
        else
            m_Report.Add(source.file, source.At("layer"), "expected an integer from 0 to 31");
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) {
            // The type is checked even where the value is ignored, so a bad "active" on a template
            // root is still reported.
            if (!site.keepInactive) node.SetActive(it->get<bool>());
        } else {
            m_Report.Add(source.file, source.At("active"), "expected true or false");
        }
    }
}

// Each key stands alone: a bad or absent one leaves that part of the transform as the new node has
// it.
void NodeBuilder::ReadTransform(const json& j, const Source& source, SceneNode& node) {
    constexpr float kFar = JsonFieldBinder::kMaxCoordinate;
    // Bounds each axis rather than the distance, and includes the bound: with 10000, (10000,
    // 10000, 0) passes and (10001, 0, 0) does not.
    const auto near = [](Vec3 v, float bound) {
        return std::abs(v.x) <= bound && std::abs(v.y) <= bound && std::abs(v.z) <= bound;
    };
    Vec3 v;
    if (auto it = j.find("position"); it != j.end()) {
        if (JsonFieldBinder::ReadVec3(*it, v) && near(v, kFar))
            node.SetLocalPosition(v);
        else
            m_Report.Add(source.file, source.At("position"),
                         "expected [x, y] or [x, y, z] within 10000 of the parent");
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        float degrees = 0;
        // An array holds angles for x, y and z, with z 0 when two are given; a plain number such
        // as 90 means (0, 0, 90).
        if (JsonFieldBinder::ReadVec3(*it, v) && near(v, 360000))
            node.SetLocalEuler(v);
        else if (JsonFieldBinder::ReadFloat(*it, degrees) && std::abs(degrees) <= 360000)
            node.SetLocalEuler({0, 0, degrees});
        else
            m_Report.Add(source.file, source.At("rotation"),
                         "expected degrees about z, or [x, y, z] in degrees");
    }
    if (auto it = j.find("scale"); it != j.end()) {
        float s = 1;
        // One number scales all three axes, so 2 becomes (2, 2, 2). [2, 3] becomes (2, 3, 1),
        // because a z of 0 would flatten the node.
        if (JsonFieldBinder::ReadFloat(*it, s) && std::abs(s) <= kFar)
            node.SetLocalScale({s, s, s});
        else if (JsonFieldBinder::ReadVec3(*it, v, 1.0f) && near(v, kFar))
            node.SetLocalScale(v);
        else
            m_Report.Add(source.file, source.At("scale"), "expected a number or [x, y, z] within 10000");
    }
}

void NodeBuilder::AddComponents(const json& j, const Source& source, SceneNode& node, SceneNode* fileRoot) {
    const auto it = j.find("components");
    if (it == j.end()) return;
    if (!it->is_array()) {
        m_Report.Add(source.file, source.At("components"), "expected an array of components");
        return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        // A reference into the JSON, not a copy: its address goes into m_Pending, so the document
        // must neither change nor be freed before BindAll.
        const json& c = (*it)[i];
        const std::string at = source.At("components/" + std::to_string(i));
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            m_Report.Add(source.file, at, "expected a component object with a string \"type\"");
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        Component* component = m_Registry.Create(type, node);
        if (component == nullptr) {
            m_Report.Add(source.file, at + "/type", "unknown component type \"" + type + "\"");
            continue;
        }
        // Fields are bound once every node exists, so references may point forward.
        m_Pending.push_back({component, &c, at, source.file, fileRoot});
        // Keeps the place where the component was written, so that a rule run later on the built
        // scene can report its fault there.
        m_Origins[component] = {source.file, at};
    }
}

void NodeBuilder::BuildChildren(const json& j, const Source& source, const Site& below) {
    const auto it = j.find("children");
    if (it == j.end()) return;
    if (!it->is_array()) {
        m_Report.Add(source.file, source.At("children"), "expected an array of nodes");
        return;
    }
    for (std::size_t i = 0; i < it->size() && !m_TooMany; ++i)
        BuildNode((*it)[i], {source.file, source.At("children/" + std::to_string(i))}, below);
}

// Copies the template's description, lays the instance's changes over it and builds the result
// like a written node. The copy may be an instance of another template, which BuildNode resolves
// in the same way.
SceneNode* NodeBuilder::BuildFromTemplate(const json& j, const Source& source, const Site& site) {
    static const std::set<std::string> kKeys{"template", "name",  "note", "tag",   "active",  "position",
                                             "rotation", "scale", "set",  "place", "children"};
    for (const auto& [key, value] : j.items())
        if (!kKeys.count(key))
            m_Report.Add(source.file, source.At(key), "unknown key of a template instance");
    const json* description = FindTemplate(j, source);
    if (description == nullptr) return nullptr;
    const std::shared_ptr<json> copy = CopyForInstance(*description, j, source);
    m_Included.push_back(copy);
    // Paths inside the instance are relative to the instance itself.
    Site instance;
    instance.parent = site.parent;
    instance.keepInactive = site.keepInactive;
    m_TemplateChain.push_back(j["template"].get<std::string>());
    // source is still the instance's, so faults inside the copy are placed below the instance in
    // its file, and the rest of the pointer follows the layout of the copy.
    SceneNode* node = BuildNode(*copy, source, instance);
    m_TemplateChain.pop_back();
    return node;
}

const json* NodeBuilder::FindTemplate(const json& j, const Source& source) {
    const std::string name = TextOf(j, "template");
    if (!j["template"].is_string() || m_Templates == nullptr || !m_Templates->count(name)) {
        m_Report.Add(source.file, source.At("template"), "no template named " + j["template"].dump());
        return nullptr;
    }
    if (std::find(m_TemplateChain.begin(), m_TemplateChain.end(), name) != m_TemplateChain.end()) {
        m_Report.Add(source.file, source.At("template"),
                     "the template contains itself (" + Chain(m_TemplateChain, name) + ")");
        return nullptr;
    }
    const json* description = m_Templates->at(name);
    if (!description->is_object()) {
        m_Report.Add(source.file, source.At("template"),
                     "the template \"" + name + "\" is not a node object");
        return nullptr;
    }
    return description;
}

// Works on a deep copy, so the template stays the same for other instances. A key written on the
// instance replaces the template's value whole, while its children are added after the template's
// own.
std::shared_ptr<json> NodeBuilder::CopyForInstance(const json& description, const json& j,
                                                   const Source& source) {
    auto copy = std::make_shared<json>(description);
    for (const char* key : {"name", "tag", "active", "position", "rotation", "scale"})
        if (j.contains(key)) (*copy)[key] = j[key];
    if (j.contains("children")) {
        if (!j["children"].is_array())
            m_Report.Add(source.file, source.At("children"), "expected an array of nodes");
        else {
            json& children = (*copy)["children"];
            if (!children.is_array()) children = json::array();
            for (const auto& child : j["children"]) children.push_back(child);
        }
    }
    // Comes after the children are added, so that "set" and "place" can reach those as well.
    if (auto set = j.find("set"); set != j.end()) SetFields(*set, *copy, source);
    if (auto place = j.find("place"); place != j.end()) PlaceParts(*place, *copy, source);
    return copy;
}

// {"Child/Path:Type": {fields}} sets fields of a component of the copy.
void NodeBuilder::SetFields(const json& set, json& copy, const Source& source) {
    if (!set.is_object()) {
        m_Report.Add(source.file, source.At("set"), "expected {\"path:Type\": {fields}}");
        return;
    }
    for (const auto& [target, fields] : set.items()) {
        const std::string at = source.At("set/" + target);
        // Split at the last colon: "Arm/Hand:Light" is type "Light" at "Arm/Hand", and plain
        // "Light" is a component on the root of the copy.
        const auto colon = target.rfind(':');
        const std::string path = colon == std::string::npos ? "" : target.substr(0, colon);
        const std::string type = colon == std::string::npos ? target : target.substr(colon + 1);
        json* node = FindPart(copy, path);
        // Such a part does not have its template's components in the JSON yet. For "Arm:Light" the
        // fields go into Arm's "set" under "Light", over the values Arm gives there itself, and
        // are applied when Arm is built; a type that does not exist is reported then.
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
        if (node && node->is_object() && node->contains("components") && (*node)["components"].is_array())
            for (auto& c : (*node)["components"])
                if (c.is_object() && TextOf(c, "type") == type) component = &c;
        if (component == nullptr || !fields.is_object()) {
            m_Report.Add(source.file, at,
                         "the template has no " + type + (path.empty() ? "" : " at \"" + path + "\"") +
                             " to set fields of (expected {fields})");
            continue;
        }
        // Merged field by field, so those not named keep the template's value. Names and types are
        // checked later by the binder.
        for (const auto& [field, value] : fields.items()) (*component)[field] = value;
    }
}

// {"Child/Path": {"position": ..., "rotation": ..., "scale": ..., "active": ...}} moves parts of the copy.
void NodeBuilder::PlaceParts(const json& place, json& copy, const Source& source) {
    if (!place.is_object()) {
        m_Report.Add(source.file, source.At("place"), "expected {\"child/path\": {\"position\": ...}}");
        return;
    }
    for (const auto& [path, keys] : place.items()) {
        json* node = FindPart(copy, path);
        if (node == nullptr || !node->is_object() || !keys.is_object()) {
            m_Report.Add(source.file, source.At("place/" + path),
                         "the template has no part \"" + path + "\" to place");
            continue;
        }
        // Only the JSON changes here; the values are checked when the part is built. If the part
        // is a template instance, these keys override its template's through CopyForInstance.
        for (const auto& [key, value] : keys.items()) {
            if (key == "position" || key == "rotation" || key == "scale" || key == "active")
                (*node)[key] = value;
            else
                m_Report.Add(source.file, source.At("place/" + path + "/" + key),
                             "expected position, rotation, scale or active");
        }
    }
}

// Second pass, to be run after the last node is built, while the JSON is still alive.
// ReportUnknownFields has to follow Describe, which marks the known keys. Clearing the queue keeps
// a later call from binding a component twice.
void NodeBuilder::BindAll(const AssetLibrary& assets) {
    for (const PendingBind& p : m_Pending) {
        JsonFieldBinder binder(*p.object, p.pointer, p.file, p.fileRoot, m_Scene, assets, m_Report);
        p.component->Describe(binder);
        binder.ReportUnknownFields(p.component->TypeName());
    }
    m_Pending.clear();
}

// doc is held to keep alive the JSON that node points into.
JsonPrefab::JsonPrefab(std::string name, std::shared_ptr<const json> doc, const json* node, std::string file,
                       std::string pointer, const ComponentRegistry& registry, const AssetLibrary& assets,
                       NodeBuilder::Include include,
                       std::shared_ptr<const std::map<std::string, const nlohmann::json*>> templates)
    : Prefab(std::move(name)), m_Doc(std::move(doc)), m_Node(node), m_File(std::move(file)),
      m_Pointer(std::move(pointer)), m_Registry(registry), m_Assets(assets), m_IncludeFn(std::move(include)),
      m_Templates(std::move(templates)) {}

// Makes one inactive instance for the caller to activate. A new builder for each call starts the
// node count and chains afresh. Its report is local, so faults do not reach the caller; Check is
// the way to see them.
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

// Takes the same two passes as Instantiate, but in a scratch scene and with the caller's report,
// so faults come out before the template is used. A JSON exception is not caught here and goes to
// the caller.
void JsonPrefab::Check(Scene& scratch, ContentReport& report) {
    NodeBuilder builder(m_Registry, scratch, report, m_IncludeFn);
    builder.SetTemplates(m_Templates.get());
    builder.BuildTemplate(Name(), *m_Node, m_Pointer, m_File, nullptr);
    builder.BindAll(m_Assets);
}

} // namespace brimful
