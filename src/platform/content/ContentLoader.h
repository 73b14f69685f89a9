#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"
#include "platform/audio/SoundClip.h"

namespace brimful {

class Engine;
class Scene;
class SceneNode;
class ComponentRegistry;
class AssetLibrary;

// Reads scene files (JSON under content/) into scenes. A file is checked whole before anything of
// it is used: a bad file gives no scene and one fault per problem, never a half-built scene. Each
// file (a scene, or a level or other file it includes) may say at its root the version of the
// format it is written in; one of a newer version than kFormatVersion is refused.
class ContentLoader {
public:
    static constexpr int kFormatVersion = 1; // the newest version of content files this build reads

    // Rules that join objects (a component's own limits are checked as its fields are bound), run on
    // the built scene.
    using Rules = std::function<void(Scene&, const ContentOrigins&, ContentReport&)>;
    // Makes a sound clip from its recipe.
    using ClipMaker =
        std::function<std::unique_ptr<SoundClip>(const std::string& name, const nlohmann::json& recipe)>;

    ContentLoader(const ComponentRegistry& registry, std::string contentRoot);
    void SetRules(Rules rules) { m_Rules = std::move(rules); }
    void SetClipMaker(ClipMaker maker) { m_ClipMaker = std::move(maker); }
    const std::string& ContentRoot() const { return m_Root; }

    // `file` is relative to the content root ("scenes/game.json"), or an absolute path to a scene kept
    // elsewhere (a file being checked); either way what it includes is read from the content root.
    // Null when the file is refused.
    std::unique_ptr<Scene> LoadScene(Engine& engine, const std::string& file, ContentReport& report);
    // Reads and parses a JSON file of the content root; null (with a fault) when it can't. A path that
    // leads outside the content root (absolute, "..", a link) or to something other than a regular file
    // is refused, and so is anything StrictJson refuses and a file of a newer format version. The
    // document given has no "version": the rest of it is what the loader reads.
    std::shared_ptr<const nlohmann::json> ReadJson(const std::string& file, ContentReport& report);

private:
    using Templates = std::map<std::string, const nlohmann::json*>;

    std::unique_ptr<Scene> Load(Engine& engine, const std::string& file, ContentReport& report);
    // The file's full path when it lies inside the content root.
    std::optional<std::filesystem::path> Resolve(const std::string& file) const;
    // Steps of a load: the file, then its settings, assets, templates and nodes.
    std::shared_ptr<const nlohmann::json> ReadSceneFile(const std::string& file, ContentReport& faults);
    std::unique_ptr<Scene> Build(Engine& engine, const std::string& file,
                                 const std::shared_ptr<const nlohmann::json>& doc, ContentReport& faults);
    std::shared_ptr<Templates> ReadTemplates(Engine& engine, const std::string& file,
                                             const std::shared_ptr<const nlohmann::json>& doc,
                                             AssetLibrary& assets, ContentReport& faults);
    void BuildNodes(const nlohmann::json& root, const std::string& file, Scene& scene,
                    const Templates* templates, ContentReport& faults);
    // Reads what a file includes, from the content root.
    std::function<std::shared_ptr<const nlohmann::json>(const std::string&, ContentReport&)> Includer();

    const ComponentRegistry& m_Registry;
    std::string m_Root;
    Rules m_Rules;
    ClipMaker m_ClipMaker;
};

} // namespace brimful
