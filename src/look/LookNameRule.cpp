#include "look/LookNameRule.h"

#include <string>
#include <vector>

#include "look/GameLooks.h"
#include "look/StyleLooks.h"
#include "platform/gl/draw/LookRegistry.h"
#include "platform/render/MeshView.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "screens/ShopItem.h"

namespace brimful {

namespace {

// Reports the field of each component of type T whose name has no look.
template <class T, class NameOf, class Known>
void CheckEach(const Scene& scene, const ContentOrigins& origins, const char* field, NameOf nameOf,
               Known known, const char* what, ContentReport& report) {
    std::vector<T*> all;
    scene.FindComponents(all);
    for (const T* c : all) {
        const std::string name = nameOf(*c);
        if (name.empty() || known(name)) continue;
        // Origins are looked up by the component's address, so they must come from this same
        // scene. A component without an entry is reported under "(scene)" with an empty path,
        // which makes a mesh's field "/m_Mesh".
        const auto origin = origins.find(c);
        const ContentOrigin where = origin == origins.end() ? ContentOrigin{"(scene)", ""} : origin->second;
        report.Add(where.file, where.path + "/" + field,
                   std::string("expected the name of a ") + what + ", got \"" + name + "\"");
    }
}

// A null sprite becomes an empty name, which CheckEach skips.
std::string SpriteName(const Sprite* sprite) {
    return sprite != nullptr ? sprite->Name() : std::string();
}

} // namespace

void CheckLookNames(const Scene& scene, const ContentOrigins& origins, const LookRegistry& looks,
                    ContentReport& report) {
    CheckEach<MeshView>(
        scene, origins, "m_Mesh", [](const MeshView& m) { return m.m_Mesh; },
        [&](const std::string& n) { return looks.KnowsMesh(n); }, "mesh", report);
    CheckEach<SpriteView>(
        scene, origins, "m_Sprite", [](const SpriteView& s) { return SpriteName(s.m_Sprite); },
        [&](const std::string& n) { return looks.KnowsSprite(n); }, "sprite", report);
    // An image in the world is a gauge and draws no sprite; one on the canvas draws its picture.
    CheckEach<UiImage>(
        scene, origins, "m_Sprite",
        [](const UiImage& i) { return i.m_WorldSpace ? std::string() : SpriteName(i.m_Sprite); },
        [&](const std::string& n) { return looks.FindPicture(n) != nullptr; }, "picture", report);
    // A style's look is a line's pattern or the mesh a ball, barrel or cup wall is drawn as.
    CheckEach<ShopItem>(
        scene, origins, "m_Look",
        [](const ShopItem& i) { return i.Kind() == ShopKind::Line ? std::string() : i.m_Look; },
        [&](const std::string& n) { return looks.KnowsMesh(n); }, "mesh", report);
    CheckEach<ShopItem>(
        scene, origins, "m_Look",
        [](const ShopItem& i) { return i.Kind() == ShopKind::Line ? i.m_Look : std::string(); },
        [](const std::string& n) { return KnowsLinePattern(n); }, "line pattern", report);
}

// The first call may also build the shared registry.
void CheckGameLookNames(const Scene& scene, const ContentOrigins& origins, ContentReport& report) {
    CheckLookNames(scene, origins, GameLooks(), report);
}

} // namespace brimful
