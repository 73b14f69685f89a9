/*
 * Turns a JSON scene file into a built Scene, or into reported faults and no scene. LoadScene
 * calls Load, which reads the document, has Build fill a new scene from it, and throws that scene
 * away if faults were found. Build works in a fixed order: assets and world settings, then
 * templates, then nodes, whose fields are bound once all are built, and last the rules that join
 * objects. The readers carry on past a bad entry where they can, so one load can report many
 * faults. Parsed documents are shared and constant because templates keep pointers into them.
 */
#include "platform/content/ContentLoader.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/Engine.h"
#include "platform/audio/SoundClip.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/FileVersion.h"
#include "platform/content/JsonFieldBinder.h"
#include "platform/content/NodeBuilder.h"
#include "platform/json/StrictJson.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/render/AssetLibrary.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"

namespace brimful {

using nlohmann::json;

// The root is kept as given and made absolute on each Resolve, so a relative root follows the
// working directory of that moment.
ContentLoader::ContentLoader(const ComponentRegistry& registry, std::string contentRoot)
    : m_Registry(registry), m_Root(std::move(contentRoot)) {}

// Maps a content file name to a full path, or to nothing when it falls outside the root. An
// absolute name replaces the root in the join, so it passes only if it points inside the folder
// anyway. The file need not exist: weakly_canonical accepts a missing tail, which leaves a missing
// file to the reader.
std::optional<std::filesystem::path> ContentLoader::Resolve(const std::string& file) const {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path root = fs::weakly_canonical(fs::absolute(m_Root), error);
    if (error) return std::nullopt;
    // Links and ".." are resolved first, so neither can lead out of the folder.
    const fs::path target = fs::weakly_canonical(root / fs::path(file), error);
    if (error) return std::nullopt;
    // Paths are compared part by part, not as text: with the root /game/content, the target
    // /game/content-old/a.json differs at the last root part and is refused, though its text
    // begins the same. The target must also go on past the root, so the folder itself is refused.
    const auto [inRoot, inTarget] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    if (inRoot != root.end() || inTarget == target.end()) return std::nullopt;
    return target;
}

namespace {

// A content file read strictly, once its format version is one this build reads; the version is
// taken out, so a file's root holds only what scenes and nodes know.
std::shared_ptr<const json> ReadContentFile(const std::filesystem::path& path, const std::string& file,
                                            ContentReport& report) {
    auto parsed = StrictJson::Load(path, file, report);
    if (!parsed) return nullptr;
    if (!FileVersion::Check(*parsed, ContentLoader::kFormatVersion, "content file", file, report))
        return nullptr;
    // CheckSceneKeys would report "version" as an unknown key if it stayed. The type test is
    // needed because erasing by key throws on a value that is not an object.
    if (parsed->is_object()) parsed->erase("version");
    return std::make_shared<const json>(std::move(*parsed));
}

} // namespace

// Serves both scenes named by a relative path and, through Includer, the files that content
// includes. Null means the reason is already in the report.
std::shared_ptr<const json> ContentLoader::ReadJson(const std::string& file, ContentReport& report) {
    const auto path = Resolve(file);
    if (!path) {
        report.Add(file, "", "outside the content folder " + m_Root);
        return nullptr;
    }
    return ReadContentFile(*path, file, report);
}

namespace {

// The shape of a sound recipe; the synthesizer bounds each value itself. Notes are bounded here, since
// each one is synthesised in full.
constexpr std::size_t kMaxNotes = 64;
// The synthesizer passes over layers beyond its own limit of 8, whereas a recipe with 9 is refused
// here. The messages below spell out both limits, so change them together with the constants.
constexpr std::size_t kMaxLayers = 8;
// Checks a recipe and, one level down, its layers; isLayer stops a layer from having layers of its
// own, so the recursion ends there. The layers of one recipe can therefore hold at most 8 x 64 =
// 512 notes.
bool RecipeIsSound(const json& recipe, const std::string& file, const std::string& at, ContentReport& report,
                   bool isLayer = false) {
    if (!recipe.is_object()) {
        report.Add(file, at, "expected a recipe object");
        return false;
    }
    // Each key is tested with contains first, because operator[] on a constant json object
    // requires the key to exist.
    if (recipe.contains("wave") && !recipe["wave"].is_string()) {
        report.Add(file, at + "/wave", "expected the name of a wave");
        return false;
    }
    if (recipe.contains("notes") && (!recipe["notes"].is_array() || recipe["notes"].size() > kMaxNotes)) {
        report.Add(file, at + "/notes", "expected an array of at most 64 notes");
        return false;
    }
    if (recipe.contains("layers")) {
        const json& layers = recipe["layers"];
        if (isLayer || !layers.is_array() || layers.size() > kMaxLayers) {
            report.Add(file, at + "/layers", "expected an array of at most 8 recipes without layers");
            return false;
        }
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (!RecipeIsSound(layers[i], file, at + "/layers/" + std::to_string(i), report, true))
                return false;
    }
    return true;
}

void ReadMaterials(const json& materials, const std::string& file, AssetLibrary& library,
                   ContentReport& report) {
    if (!materials.is_array()) {
        report.Add(file, "/assets/materials", "expected an array");
        return;
    }
    // A bad entry is reported with its index and skipped, so the entries after it are still
    // checked.
    for (std::size_t i = 0; i < materials.size(); ++i) {
        const json& m = materials[i];
        const std::string at = "/assets/materials/" + std::to_string(i);
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string()) {
            report.Add(file, at, "expected an object with a string \"name\"");
            continue;
        }
        // Opaque white stands when no colour is given. A bad colour is reported and the material
        // is added all the same; the fault already makes Load drop the scene.
        ColorRgba color{1, 1, 1, 1};
        if (m.contains("color") && !JsonFieldBinder::ReadColor(m["color"], color))
            report.Add(file, at + "/color", "expected a colour [r, g, b, a] from 0 to 1 or \"#rrggbb\"");
        RenderMaterial& mat = library.AddMaterial(m["name"].get<std::string>(), color);
        if (m.contains("texture") && m["texture"].is_string())
            mat.SetTexture(m["texture"].get<std::string>());
    }
}

void ReadSprites(const json& sprites, const std::string& file, AssetLibrary& library, ContentReport& report) {
    if (!sprites.is_array()) {
        report.Add(file, "/assets/sprites", "expected an array of names");
        return;
    }
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (!sprites[i].is_string())
            report.Add(file, "/assets/sprites/" + std::to_string(i), "expected a name");
        else
            library.AddSprite(sprites[i].get<std::string>());
    }
}

void ReadSounds(const json& sounds, const std::string& file, AssetLibrary& library,
                const ContentLoader::ClipMaker& makeClip, ContentReport& report) {
    if (!sounds.is_array()) {
        report.Add(file, "/assets/sounds", "expected an array");
        return;
    }
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const json& s = sounds[i];
        const std::string at = "/assets/sounds/" + std::to_string(i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            report.Add(file, at, "expected an object with a string \"name\"");
            continue;
        }
        const std::string name = s["name"].get<std::string>();
        // A missing recipe becomes an empty object, which passes the check and leaves the values
        // to the clip maker. A recipe that is present but null is reported.
        const json recipe = s.value("recipe", json::object());
        if (!RecipeIsSound(recipe, file, at + "/recipe", report)) continue;
        // Without a clip maker, or when it returns null, the sound still enters the library under
        // its name as a clip with no samples.
        std::unique_ptr<SoundClip> clip = makeClip ? makeClip(name, recipe) : nullptr;
        if (!clip) clip = std::make_unique<SoundClip>(name, std::vector<float>{});
        library.AddClip(std::move(clip));
    }
}

void ReadAssets(const json& assets, const std::string& file, AssetLibrary& library,
                const ContentLoader::ClipMaker& makeClip, ContentReport& report) {
    if (!assets.is_object()) {
        report.Add(file, "/assets", "expected an object");
        return;
    }
    // Unknown kinds are reported, not ignored, so a slip such as "sound" for "sounds" refuses the
    // file. A new kind must be added here as well as read below.
    static const std::set<std::string> kKeys{"materials", "sprites", "sounds"};
    for (const auto& [key, value] : assets.items())
        if (!kKeys.count(key)) report.Add(file, "/assets/" + key, "unknown asset kind");
    if (auto it = assets.find("materials"); it != assets.end()) ReadMaterials(*it, file, library, report);
    if (auto it = assets.find("sprites"); it != assets.end()) ReadSprites(*it, file, library, report);
    if (auto it = assets.find("sounds"); it != assets.end()) ReadSounds(*it, file, library, makeClip, report);
}

} // namespace

std::unique_ptr<Scene> ContentLoader::LoadScene(Engine& engine, const std::string& file,
                                                ContentReport& report) {
    // Every value is checked before it is used; this only keeps a check that was missed from ending the game.
    try {
        return Load(engine, file, report);
    } catch (const json::exception& e) {
        // Faults gathered inside Load are local to it and are lost when it throws, so this entry
        // is the only one such a load adds to the caller's report.
        report.Add(file, "", std::string("cannot be read: ") + e.what());
    }
    return nullptr;
}

namespace {

void CheckSceneKeys(const json& root, const std::string& file, ContentReport& faults) {
    // A new top-level section has to be listed here, or each scene that uses it is refused.
    static const std::set<std::string> kKeys{"name",   "note",   "camera",    "physics",
                                             "canvas", "assets", "templates", "nodes"};
    for (const auto& [key, value] : root.items())
        if (!kKeys.count(key)) faults.Add(file, "/" + key, "unknown scene key");
    if (root.contains("name") && !root["name"].is_string())
        faults.Add(file, "/name", "expected the scene's name as a string");
    if (root.contains("note") && !root["note"].is_string()) faults.Add(file, "/note", "expected a string");
}

void ReadCamera(const json& camera, const std::string& file, Camera& out, ContentReport& faults) {
    // Starting from the camera's present values means a key left out keeps what the camera already
    // had.
    float size = out.OrthographicSize();
    if (camera.contains("size") && !(JsonFieldBinder::ReadFloat(camera["size"], size) && size > 0))
        faults.Add(file, "/camera/size", "expected a number > 0");
    out.SetOrthographicSize(size);
    Vec3 position = out.Position();
    if (camera.contains("position") && !JsonFieldBinder::ReadVec3(camera["position"], position))
        faults.Add(file, "/camera/position", "expected [x, y, z]");
    out.SetPosition(position);
}

void ReadPhysics(const json& physics, const std::string& file, PhysicsWorld2D& world, GameTime& time,
                 ContentReport& faults) {
    // A scene without gravity gets the default, but one without fixedStep keeps the step the
    // engine's clock has at that moment, since the clock comes from the engine and not from the
    // new scene.
    Vec2 gravity = PhysicsWorld2D::kDefaultGravity;
    if (physics.contains("gravity") && !JsonFieldBinder::ReadVec2(physics["gravity"], gravity))
        faults.Add(file, "/physics/gravity", "expected [x, y]");
    world.SetGravity(gravity);
    float step = time.FixedDeltaTime();
    if (physics.contains("fixedStep") &&
        !(JsonFieldBinder::ReadFloat(physics["fixedStep"], step) && step > 0))
        faults.Add(file, "/physics/fixedStep", "expected a number > 0");
    time.SetFixedDeltaTime(step);
}

void ReadCanvas(const json& canvas, const std::string& file, UiCanvas& out, ContentReport& faults) {
    Vec2 reference = out.ReferenceResolution();
    if (canvas.contains("reference") && !JsonFieldBinder::ReadVec2(canvas["reference"], reference))
        faults.Add(file, "/canvas/reference", "expected [width, height]");
    out.SetReferenceResolution(reference);
}

// Tests only that a node is present, not what it holds; building the template in ReadTemplates
// judges that. Both passes there use this test, so they agree on which entries count.
bool IsTemplate(const json& t) {
    return t.is_object() && t.contains("name") && t["name"].is_string() && t.contains("node");
}

} // namespace

std::unique_ptr<Scene> ContentLoader::Load(Engine& engine, const std::string& file, ContentReport& report) {
    // A separate report lets the test below judge this file alone: faults already in the caller's
    // report do not refuse the scene.
    ContentReport faults;
    const std::shared_ptr<const json> doc = ReadSceneFile(file, faults);
    std::unique_ptr<Scene> scene = doc ? Build(engine, file, doc, faults) : nullptr;
    if (!faults.Ok()) {
        report.Merge(faults);
        return nullptr;
    }
    return scene;
}

std::shared_ptr<const json> ContentLoader::ReadSceneFile(const std::string& file, ContentReport& faults) {
    // The caller names the scene; only what the scene includes is held to the content folder.
    std::shared_ptr<const json> doc = std::filesystem::path(file).is_absolute()
                                          ? ReadContentFile(file, file, faults)
                                          : ReadJson(file, faults);
    // Build looks keys up in the root straight away, so a root that is an array or a plain value
    // has to stop here.
    if (doc && !doc->is_object()) {
        faults.Add(file, "", "expected a scene object");
        return nullptr;
    }
    return doc;
}

std::unique_ptr<Scene> ContentLoader::Build(Engine& engine, const std::string& file,
                                            const std::shared_ptr<const json>& doc, ContentReport& faults) {
    const json& root = *doc;
    CheckSceneKeys(root, file, faults);
    // The file name stands in for a missing name. A name of the wrong type takes the same path,
    // and CheckSceneKeys has already reported it.
    auto scene = std::make_unique<Scene>(
        engine, root.contains("name") && root["name"].is_string() ? root["name"].get<std::string>() : file);
    AssetLibrary& assets = scene->Get<AssetLibrary>();
    if (auto it = root.find("assets"); it != root.end()) ReadAssets(*it, file, assets, m_ClipMaker, faults);
    if (auto it = root.find("camera"); it != root.end()) ReadCamera(*it, file, scene->Get<Camera>(), faults);
    if (auto it = root.find("physics"); it != root.end())
        ReadPhysics(*it, file, scene->Get<PhysicsWorld2D>(), engine.Time(), faults);
    if (auto it = root.find("canvas"); it != root.end())
        ReadCanvas(*it, file, scene->Get<UiCanvas>(), faults);
    // The local pointer keeps the map alive while BuildNodes uses it through a plain pointer.
    const auto templates = ReadTemplates(engine, file, doc, assets, faults);
    BuildNodes(root, file, *scene, templates.get(), faults);
    return scene;
}

// Registers the file's templates as prefabs and returns their descriptions by name. The map holds
// pointers into the document, so it must not be used after the last owner of doc is gone. A file
// without templates gives an empty map, not null.
std::shared_ptr<ContentLoader::Templates>
ContentLoader::ReadTemplates(Engine& engine, const std::string& file, const std::shared_ptr<const json>& doc,
                             AssetLibrary& assets, ContentReport& faults) {
    // Template descriptions by name, for the pool and for nodes that are copies of a template.
    auto templates = std::make_shared<Templates>();
    const auto it = doc->find("templates");
    if (it == doc->end()) return templates;
    if (!it->is_array()) {
        faults.Add(file, "/templates", "expected an array");
        return templates;
    }
    // The map is complete before a prefab receives it, whatever the order in the file. If two
    // templates share a name, the later description replaces the earlier one.
    for (const json& t : *it)
        if (IsTemplate(t)) (*templates)[t["name"].get<std::string>()] = &t["node"];
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& t = (*it)[i];
        const std::string at = "/templates/" + std::to_string(i);
        if (!IsTemplate(t)) {
            faults.Add(file, at, "expected {\"name\": ..., \"node\": {...}}");
            continue;
        }
        // Each prefab gets doc as well as the pointer to its node, so it can keep the document
        // alive for as long as it needs that node. The path, such as "/templates/2/node" for the
        // third entry, tells where its faults belong.
        assets.AddPrefab(std::make_unique<JsonPrefab>(t["name"].get<std::string>(), doc, &t["node"], file,
                                                      at + "/node", m_Registry, assets, Includer(),
                                                      templates));
    }
    // Each template is built once aside, so a bad template refuses the file now, not during play.
    Scene scratch(engine, "template-check");
    // Checking waits for a second loop so that all prefabs are in the library first. What is built
    // for the check goes into the scratch scene, which ends with this function, and not into the
    // scene being loaded.
    for (const json& t : *it) {
        if (!t.is_object() || !t.contains("name") || !t["name"].is_string()) continue;
        // An entry with a name but no node gets this far although no prefab was made for it, so
        // the lookup may find nothing of this kind; a null result skips the check.
        if (auto* prefab = dynamic_cast<JsonPrefab*>(assets.FindPrefab(t["name"].get<std::string>())))
            prefab->Check(scratch, faults);
    }
    return templates;
}

// Builds all nodes, binds their fields, then runs the rules. A file without nodes still goes
// through the last two steps. Faults found earlier do not stop the rules, so a rule must cope with
// a scene that is only partly right, and a fault it adds refuses the scene as well.
void ContentLoader::BuildNodes(const json& root, const std::string& file, Scene& scene,
                               const Templates* templates, ContentReport& faults) {
    NodeBuilder builder(m_Registry, scene, faults, Includer());
    builder.SetTemplates(templates);
    if (auto it = root.find("nodes"); it != root.end()) {
        if (!it->is_array())
            faults.Add(file, "/nodes", "expected an array of nodes");
        else
            for (std::size_t i = 0; i < it->size(); ++i)
                builder.BuildSceneNode((*it)[i], "/nodes/" + std::to_string(i), file);
    }
    // Binding waits until the loop has gone through all nodes, so fields are bound against the
    // whole scene and not just the part built so far.
    builder.BindAll(scene.Get<AssetLibrary>());
    // The rules that join objects need every field bound.
    if (m_Rules) m_Rules(scene, builder.Origins(), faults);
}

// The returned function holds a plain pointer to this loader, so the loader must outlive every
// copy that may still be called. Since it goes through ReadJson, included names are taken from the
// content root, not from the folder of the file that includes them.
NodeBuilder::Include ContentLoader::Includer() {
    return [this](const std::string& f, ContentReport& r) { return ReadJson(f, r); };
}

} // namespace brimful
