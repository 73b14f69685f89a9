/*
 * Declares a field visitor that is made for one component's JSON object, handed to the component's
 * Describe, and then asked for the keys that were not taken. The Visit overloads write straight
 * into the component's fields, and m_Used links them to that last check. The static Read functions
 * need no binder, so NodeBuilder reads layers and transforms through them under the same rules.
 */
#pragma once

#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"
#include "platform/scene/FieldVisitor.h"

namespace brimful {

class Scene;
class AssetLibrary;

// Sets a component's described fields from its JSON object, checking each value's type and
// resolving references; keys the component does not describe are faults.
class JsonFieldBinder : public FieldVisitor {
public:
    JsonFieldBinder(const nlohmann::json& object, std::string pointer, std::string file, SceneNode* fileRoot,
                    Scene& scene, const AssetLibrary& assets, ContentReport& report);

    void Visit(std::string_view name, int& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void Visit(std::string_view name, Vec2& value) override;
    void Visit(std::string_view name, Vec3& value) override;
    void Visit(std::string_view name, Vec2Int& value) override;
    void Visit(std::string_view name, ColorRgba& value) override;
    void Visit(std::string_view name, std::vector<ColorRgba>& value) override;
    void Visit(std::string_view name, SceneNode*& value) override;
    void Visit(std::string_view name, std::vector<SceneNode*>& value) override;
    void Visit(std::string_view name, CallbackList& value) override;
    void Visit(std::string_view name, Prefab*& value) override;
    void Visit(std::string_view name, RenderMaterial*& value) override;
    void Visit(std::string_view name, std::vector<RenderMaterial*>& value) override;
    void Visit(std::string_view name, SoundClip*& value) override;
    void Visit(std::string_view name, Sprite*& value) override;
    void Visit(std::string_view name, std::vector<Sprite*>& value) override;
    void VisitJson(std::string_view name, nlohmann::json& value) override;
    void VisitComponent(std::string_view name, std::string_view typeName, IsA isA,
                        Component*& value) override;
    void VisitComponents(std::string_view name, std::string_view typeName, IsA isA,
                         std::vector<Component*>& value) override;

    // True says that limits on values are to be checked while fields are bound; a breach comes
    // back through OutsideLimits and becomes a fault.
    bool ChecksLimits() const override { return true; }
    void OutsideLimits(std::string_view field, const std::string& expected) override;

    void ReportUnknownFields(std::string_view typeName);

    // Positions and sizes further than this from their parent are refused: the physics cannot use them.
    static constexpr float kMaxCoordinate = 10000;

    // A JSON integer that fits an int (2^64 - 1 does not, and is not read as -1).
    static bool ReadInt(const nlohmann::json& v, int& out);
    // A JSON number that fits a float.
    static bool ReadFloat(const nlohmann::json& v, float& out);
    // Like the two above, these return false and leave out as it was when the value is refused, so
    // a caller can try one form and then another.
    static bool ReadVec2(const nlohmann::json& v, Vec2& out);
    // defaultZ fills z when the array has two numbers; a scale passes 1 so that the node is not
    // flattened.
    static bool ReadVec3(const nlohmann::json& v, Vec3& out, float defaultZ = 0.0f);
    static bool ReadColor(const nlohmann::json& v, ColorRgba& out);

private:
    const nlohmann::json* Take(std::string_view name);
    void Fault(std::string_view name, const std::string& expected, const nlohmann::json& got);
    // at is the full pointer to report a fault under, so an element of a list can be named by its
    // index.
    SceneNode* ResolveNode(std::string_view name, const nlohmann::json& path, const std::string& at);
    template <class T, class Find>
    void VisitAsset(std::string_view name, T*& value, const char* kind, Find find);
    template <class T, class Find>
    void VisitAssets(std::string_view name, std::vector<T*>& value, const char* kind, Find find);
    Component* ResolveComponent(std::string_view typeName, IsA isA, const nlohmann::json& path,
                                const std::string& at);

    // The binder reads this object in place and owns no copy, so the JSON must stay unchanged
    // while the binder works.
    const nlohmann::json& m_Object;
    std::string m_Pointer, m_File;
    // Start of relative paths; null when they start at the scene's roots.
    SceneNode* m_FileRoot;
    Scene& m_Scene;
    const AssetLibrary& m_Assets;
    ContentReport& m_Report;
    // Keys that Take has found, whether or not their values were good.
    std::set<std::string, std::less<>> m_Used;
};

} // namespace brimful
