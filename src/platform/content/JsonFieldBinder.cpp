/*
 * Turns the values of one component's JSON object into typed fields and reports each problem with
 * the file and JSON pointer where it stands. A component's Describe calls Visit for a field; Visit
 * looks the key up through Take, converts the value with a static Read function or resolves it as
 * a reference, then writes the field or adds a fault. An absent key leaves the field as it was.
 * References are looked up at once, so the nodes and components they name must already exist.
 */
#include "platform/content/JsonFieldBinder.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/render/AssetLibrary.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Scene.h"

namespace brimful {

using nlohmann::json;

namespace {
// Past 60 characters the first 57 and three dots are kept, which makes 60 again. dump() keeps the
// quotes of a string, so the text "5" and the number 5 look different in a fault.
std::string Shown(const json& v) {
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}
} // namespace

// Keeps references to the object, scene, assets and report, so all four must outlive the binder.
// With a null fileRoot, relative paths are looked up from the scene's roots.
JsonFieldBinder::JsonFieldBinder(const json& object, std::string pointer, std::string file,
                                 SceneNode* fileRoot, Scene& scene, const AssetLibrary& assets,
                                 ContentReport& report)
    : m_Object(object), m_Pointer(std::move(pointer)), m_File(std::move(file)), m_FileRoot(fileRoot),
      m_Scene(scene), m_Assets(assets), m_Report(report) {}

// Leaves out untouched unless the value fits, so a refused field keeps its default. 2147483647 is
// accepted and 2147483648 is not; 3.0 is refused as well, since the parser stores it as a
// floating-point number.
bool JsonFieldBinder::ReadInt(const json& v, int& out) {
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) return false;
    } else if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return false;
    } else {
        return false;
    }
    out = static_cast<int>(v.get<std::int64_t>());
    return true;
}

bool JsonFieldBinder::ReadFloat(const json& v, float& out) {
    if (!v.is_number()) return false;
    // Checked in double first: a double beyond the float's range has no float value.
    const double d = v.get<double>();
    // 1e39 fails here, as the largest float is about 3.4e38. A value with more digits than a float
    // holds is only rounded.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonFieldBinder::ReadVec2(const json& v, Vec2& out) {
    Vec2 read;
    if (!v.is_array() || v.size() != 2 || !ReadFloat(v[0], read.x) || !ReadFloat(v[1], read.y)) return false;
    out = read;
    return true;
}

// Two numbers are enough, as z is then defaultZ: [3, 4] reads as (3, 4, 0) by default and as (3,
// 4, 1) when the caller passes 1.
bool JsonFieldBinder::ReadVec3(const json& v, Vec3& out, float defaultZ) {
    Vec3 read{0, 0, defaultZ};
    if (!v.is_array() || (v.size() != 2 && v.size() != 3) || !ReadFloat(v[0], read.x) ||
        !ReadFloat(v[1], read.y) || (v.size() == 3 && !ReadFloat(v[2], read.z)))
        return false;
    out = read;
    return true;
}

// Takes "#rrggbb" or "#rrggbbaa" text, or an array of three or four numbers from 0 to 1. Alpha is
// fully opaque when left out, and numbers outside the range are refused, not clamped.
bool JsonFieldBinder::ReadColor(const json& v, ColorRgba& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned channels[4] = {0, 0, 0, 255};
        // i steps over pairs of digits and k starts at 1 to skip the '#', so the pairs are
        // s[1..2], s[3..4] and so on, and i / 2 is the channel. "#ff8000" gives 255, 128, 0 and
        // the preset alpha of 255.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            unsigned value = 0;
            for (std::size_t k = 1; k <= 2; ++k) {
                const char c = s[i + k];
                value *= 16;
                if (c >= '0' && c <= '9')
                    value += static_cast<unsigned>(c - '0');
                else if (c >= 'a' && c <= 'f')
                    value += static_cast<unsigned>(c - 'a' + 10);
                else if (c >= 'A' && c <= 'F')
                    value += static_cast<unsigned>(c - 'A' + 10);
                else
                    return false;
            }
            channels[i / 2] = value;
        }
        out = {channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f};
        return true;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!ReadFloat(v[i], c[i]) || !(c[i] >= 0 && c[i] <= 1)) return false;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

// Marks the key as known whatever its value holds, so a field of the wrong type gives one fault
// and not a second one as an unknown field. Null means that the key is absent; a JSON null comes
// back as a value.
const json* JsonFieldBinder::Take(std::string_view name) {
    auto it = m_Object.find(std::string(name));
    if (it == m_Object.end()) return nullptr;
    m_Used.insert(std::string(name));
    return &*it;
}

void JsonFieldBinder::Fault(std::string_view name, const std::string& expected, const json& got) {
    m_Report.Add(m_File, m_Pointer + "/" + std::string(name), "expected " + expected + ", got " + Shown(got));
}

// The plain-value overloads share one pattern: an absent key changes nothing, and a bad value
// gives one fault and leaves the component's default in place.
void JsonFieldBinder::Visit(std::string_view name, int& value) {
    if (const json* v = Take(name)) {
        if (!ReadInt(*v, value)) Fault(name, "an integer", *v);
    }
}
void JsonFieldBinder::Visit(std::string_view name, float& value) {
    if (const json* v = Take(name))
        if (!ReadFloat(*v, value)) Fault(name, "a number", *v);
}
void JsonFieldBinder::Visit(std::string_view name, bool& value) {
    if (const json* v = Take(name)) {
        if (v->is_boolean())
            value = v->get<bool>();
        else
            Fault(name, "true or false", *v);
    }
}
void JsonFieldBinder::Visit(std::string_view name, std::string& value) {
    if (const json* v = Take(name)) {
        if (v->is_string())
            value = v->get<std::string>();
        else
            Fault(name, "a string", *v);
    }
}
void JsonFieldBinder::Visit(std::string_view name, Vec2& value) {
    if (const json* v = Take(name))
        if (!ReadVec2(*v, value)) Fault(name, "[x, y]", *v);
}
void JsonFieldBinder::Visit(std::string_view name, Vec3& value) {
    if (const json* v = Take(name))
        if (!ReadVec3(*v, value)) Fault(name, "[x, y, z]", *v);
}
void JsonFieldBinder::Visit(std::string_view name, Vec2Int& value) {
    if (const json* v = Take(name)) {
        Vec2Int read;
        if (v->is_array() && v->size() == 2 && ReadInt((*v)[0], read.x) && ReadInt((*v)[1], read.y))
            value = read;
        else
            Fault(name, "[x, y] integers", *v);
    }
}
void JsonFieldBinder::Visit(std::string_view name, ColorRgba& value) {
    if (const json* v = Take(name))
        if (!ReadColor(*v, value)) Fault(name, "a colour [r, g, b, a] from 0 to 1 or \"#rrggbb\"", *v);
}
void JsonFieldBinder::Visit(std::string_view name, std::vector<ColorRgba>& value) {
    if (const json* v = Take(name)) {
        if (!v->is_array()) {
            Fault(name, "an array of colours", *v);
            return;
        }
        // A written list replaces the default one. Bad elements are reported one by one and left
        // out, so a single pass shows the faults of the whole list.
        value.clear();
        for (std::size_t i = 0; i < v->size(); ++i) {
            ColorRgba c;
            if (ReadColor((*v)[i], c))
                value.push_back(c);
            else
                Fault(std::string(name) + "/" + std::to_string(i), "a colour", (*v)[i]);
        }
    }
}

// Turns a path into a node, or adds one fault at the given place and returns null. An empty path
// or "." is the file's root, a leading slash starts at the scene's roots, and other paths start at
// the file's root, or at the scene's roots when there is no file root.
SceneNode* JsonFieldBinder::ResolveNode(std::string_view name, const json& path, const std::string& at) {
    (void)name;
    if (!path.is_string()) {
        m_Report.Add(m_File, at, "expected a node path, got " + Shown(path));
        return nullptr;
    }
    const std::string p = path.get<std::string>();
    SceneNode* node = nullptr;
    if (p.empty() || p == ".")
        node = m_FileRoot;
    else if (p[0] == '/')
        node = m_Scene.FindPath(std::string_view(p).substr(1));
    else if (m_FileRoot) {
        // Relative to the file's root; ".." climbs to a parent.
        node = m_FileRoot;
        // Walks one part at a time: from a root Door, "../Lamp/Bulb" goes to Door's parent, then
        // to its child Lamp, then to Bulb. Empty parts and "." stay in place, so "Lamp//Bulb"
        // equals "Lamp/Bulb". A missing parent or child makes node null and ends the walk.
        std::string_view rest = p;
        while (node && !rest.empty()) {
            const auto slash = rest.find('/');
            const std::string_view part = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            if (part == "..")
                node = node->Parent();
            else if (part != "." && !part.empty())
                node = node->FindChild(part);
        }
    } else
        node = m_Scene.FindPath(p);
    if (node == nullptr) m_Report.Add(m_File, at, "no node at path \"" + p + "\"");
    return node;
}

// Takes the first component on the node that is not destroyed and passes isA. ResolveNode has
// already reported a bad path, so a null node returns without a second fault.
Component* JsonFieldBinder::ResolveComponent(std::string_view typeName, IsA isA, const json& path,
                                             const std::string& at) {
    SceneNode* node = ResolveNode("", path, at);
    if (node == nullptr) return nullptr;
    for (const auto& c : node->Components())
        if (!c->IsDestroyed() && isA(c.get())) return c.get();
    m_Report.Add(m_File, at,
                 "expected a " + std::string(typeName) + " on node \"" + path.get<std::string>() + "\"");
    return nullptr;
}

// A JSON null clears the reference and is no fault; a path that leads nowhere also gives null, but
// with a fault.
void JsonFieldBinder::Visit(std::string_view name, SceneNode*& value) {
    if (const json* v = Take(name))
        value = v->is_null() ? nullptr : ResolveNode(name, *v, m_Pointer + "/" + std::string(name));
}
void JsonFieldBinder::Visit(std::string_view name, std::vector<SceneNode*>& value) {
    if (const json* v = Take(name)) {
        if (!v->is_array()) {
            Fault(name, "an array of node paths", *v);
            return;
        }
        // An element that cannot be resolved still adds a null, so the list keeps the length and
        // order of the JSON. A null element is a fault here, unlike null for a single reference.
        value.clear();
        for (std::size_t i = 0; i < v->size(); ++i)
            value.push_back(
                ResolveNode(name, (*v)[i], m_Pointer + "/" + std::string(name) + "/" + std::to_string(i)));
    }
}
void JsonFieldBinder::VisitComponent(std::string_view name, std::string_view typeName, IsA isA,
                                     Component*& value) {
    if (const json* v = Take(name))
        value =
            v->is_null() ? nullptr : ResolveComponent(typeName, isA, *v, m_Pointer + "/" + std::string(name));
}
void JsonFieldBinder::VisitComponents(std::string_view name, std::string_view typeName, IsA isA,
                                      std::vector<Component*>& value) {
    if (const json* v = Take(name)) {
        if (!v->is_array()) {
            Fault(name, "an array of node paths", *v);
            return;
        }
        value.clear();
        for (std::size_t i = 0; i < v->size(); ++i)
            value.push_back(ResolveComponent(typeName, isA, (*v)[i],
                                             m_Pointer + "/" + std::string(name) + "/" + std::to_string(i)));
    }
}

// Ties each entry to an operation of a component that exists now. A bad entry adds a fault and is
// skipped, and the rest are still tried.
void JsonFieldBinder::Visit(std::string_view name, CallbackList& value) {
    const json* v = Take(name);
    if (v == nullptr) return;
    if (!v->is_array()) {
        Fault(name, "an array of {\"node\": path, \"call\": \"Type.Operation\"}", *v);
        return;
    }
    value.Clear();
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        const std::string at = m_Pointer + "/" + std::string(name) + "/" + std::to_string(i);
        if (!e.is_object() || !e.contains("node") || !e.contains("call") || !e["call"].is_string()) {
            m_Report.Add(m_File, at,
                         "expected {\"node\": path, \"call\": \"Type.Operation\"}, got " + Shown(e));
            continue;
        }
        const std::string call = e["call"].get<std::string>();
        // The first dot splits the text: "Lamp.TurnOn" is component type "Lamp" and operation
        // "TurnOn". A later dot stays in the operation's name.
        const auto dot = call.find('.');
        if (dot == std::string::npos) {
            m_Report.Add(m_File, at + "/call", "expected \"Type.Operation\", got \"" + call + "\"");
            continue;
        }
        SceneNode* node = ResolveNode(name, e["node"], at + "/node");
        if (node == nullptr) continue;
        Component* target = node->FindComponent(std::string_view(call).substr(0, dot));
        if (target == nullptr) {
            m_Report.Add(m_File, at + "/call",
                         "no " + call.substr(0, dot) + " on node \"" + e["node"].get<std::string>() + "\"");
            continue;
        }
        const std::string operation = call.substr(dot + 1);
        const Delegate<void()> op = target->FindOperation(operation);
        if (!op) {
            m_Report.Add(m_File, at + "/call",
                         call.substr(0, dot) + " has no operation \"" + operation + "\"");
            continue;
        }
        value.Add(target, call, op);
    }
}

// Shared by the single-asset overloads: null clears the field, a value that is not text leaves it
// as it was, and an unknown name leaves it null with a fault. find does the lookup and kind is the
// word for the asset in messages.
template <class T, class Find>
void JsonFieldBinder::VisitAsset(std::string_view name, T*& value, const char* kind, Find find) {
    const json* v = Take(name);
    if (v == nullptr) return;
    if (v->is_null()) {
        value = nullptr;
    } else if (!v->is_string()) {
        Fault(name, std::string("a ") + kind + " name", *v);
    } else if (!(value = find(v->get<std::string>()))) {
        m_Report.Add(m_File, m_Pointer + "/" + std::string(name),
                     std::string("no ") + kind + " named \"" + v->get<std::string>() + "\"");
    }
}

// An element that is not a string or names nothing is reported and left out, so unlike the node
// lists the result holds no null and may be shorter than the JSON array.
template <class T, class Find>
void JsonFieldBinder::VisitAssets(std::string_view name, std::vector<T*>& value, const char* kind,
                                  Find find) {
    const json* v = Take(name);
    if (v == nullptr) return;
    if (!v->is_array()) {
        Fault(name, std::string("an array of ") + kind + " names", *v);
        return;
    }
    value.clear();
    for (std::size_t i = 0; i < v->size(); ++i) {
        T* asset = (*v)[i].is_string() ? find((*v)[i].get<std::string>()) : nullptr;
        if (asset == nullptr)
            m_Report.Add(m_File, m_Pointer + "/" + std::string(name) + "/" + std::to_string(i),
                         std::string("no ") + kind + " named " + Shown((*v)[i]));
        else
            value.push_back(asset);
    }
}

void JsonFieldBinder::Visit(std::string_view name, Prefab*& value) {
    VisitAsset(name, value, "template", [this](const std::string& n) { return m_Assets.FindPrefab(n); });
}
void JsonFieldBinder::Visit(std::string_view name, RenderMaterial*& value) {
    VisitAsset(name, value, "material", [this](const std::string& n) { return m_Assets.FindMaterial(n); });
}
void JsonFieldBinder::Visit(std::string_view name, std::vector<RenderMaterial*>& value) {
    VisitAssets(name, value, "material", [this](const std::string& n) { return m_Assets.FindMaterial(n); });
}
void JsonFieldBinder::Visit(std::string_view name, SoundClip*& value) {
    VisitAsset(name, value, "sound", [this](const std::string& n) { return m_Assets.FindClip(n); });
}
void JsonFieldBinder::Visit(std::string_view name, Sprite*& value) {
    VisitAsset(name, value, "sprite", [this](const std::string& n) { return m_Assets.FindSprite(n); });
}
void JsonFieldBinder::Visit(std::string_view name, std::vector<Sprite*>& value) {
    VisitAssets(name, value, "sprite", [this](const std::string& n) { return m_Assets.FindSprite(n); });
}

void JsonFieldBinder::VisitJson(std::string_view name, json& value) {
    if (const json* v = Take(name)) value = *v;
}

void JsonFieldBinder::OutsideLimits(std::string_view field, const std::string& expected) {
    const auto written = m_Object.find(std::string(field));
    // A value left out is the component's own default; only a written one is shown back.
    const std::string got = written == m_Object.end() ? "" : ", got " + Shown(*written);
    m_Report.Add(m_File, m_Pointer + "/" + std::string(field), "expected " + expected + got);
}

// Run this after Describe: before it m_Used is empty, and each key but "type" would be a fault.
// "type" is skipped because NodeBuilder reads it to choose the component, so no Visit need ask for
// it.
void JsonFieldBinder::ReportUnknownFields(std::string_view typeName) {
    for (const auto& [key, value] : m_Object.items()) {
        if (key == "type" || m_Used.count(key)) continue;
        m_Report.Add(m_File, m_Pointer + "/" + key, std::string(typeName) + " has no field \"" + key + "\"");
    }
}

} // namespace brimful
