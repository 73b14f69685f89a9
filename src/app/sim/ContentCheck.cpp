/*
 * Checks content files by loading them the way the game does and gathering the faults in a
 * ContentReport. CheckFile first decides what a file is; a script is parsed alone, while a scene
 * or level is loaded through a GameRuntime. A file that the content root already uses is loaded
 * from there, and any other is put into a temporary copy of the root, which Overlay builds and
 * which is removed after the load. LoadScene then translates fault names back to the path the
 * caller gave. CheckAll opens the whole game once and sends each solution through CheckFile.
 */
#include "app/sim/ContentCheck.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "app/common/GameRuntime.h"
#include "app/common/ScriptFile.h"
#include "platform/input/InputScript.h"
#include "platform/json/StrictJson.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Relative to a content root, so the same name serves for the real root and for the temporary
// copy.
constexpr const char* kGameScene = "scenes/game.json";

// A private folder for one check (made with mkdtemp), removed with everything in it.
class TemporaryFolder {
public:
    // mkdtemp writes the chosen name over the X's in the string itself, so it needs a writable
    // buffer. When it fails m_Path stays empty, which CheckFile tests for and the destructor
    // skips.
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "brimful-check-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) m_Path = pattern;
    }
    ~TemporaryFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        if (!m_Path.empty()) fs::remove_all(m_Path, ignored);
    }
    // Two copies would both remove the same folder, the first of them while the other was still in
    // use.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

// Read as the content loader reads: no duplicate keys, NUL bytes, huge or special files.
bool ReadJsonFile(const fs::path& file, const std::string& name, json& out, ContentReport& report) {
    // On failure `out` keeps its old value and the faults are in the report.
    auto parsed = StrictJson::Load(file, name, report);
    if (!parsed) return false;
    out = std::move(*parsed);
    return true;
}

// Looks at every depth of the one document but does not open the files it includes. The comparison
// is of plain text, so `relative` must be spelled as the scene spells it, such as "levels/a.json".
bool IncludesFile(const json& j, const std::string& relative) {
    if (j.is_object()) {
        if (auto it = j.find("include");
            it != j.end() && it->is_string() && it->get<std::string>() == relative)
            return true;
        for (const auto& [key, value] : j.items())
            if (IncludesFile(value, relative)) return true;
    } else if (j.is_array()) {
        for (const json& value : j)
            if (IncludesFile(value, relative)) return true;
    }
    return false;
}

// Reading "type" with a null json as default lets a component with no type, or one that is not a
// string, compare unequal instead of throwing.
bool HasLevelsManager(const json& node) {
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (const json& c : *it)
            if (c.is_object() && c.value("type", json()) == "LevelsManager") return true;
    return false;
}

// The node that holds the levels (the one with the levels manager), searched depth first.
json* LevelsNode(json& nodes) {
    // Also ends the search for a "children" entry that is not an array. The result points into the
    // document passed in, so it must be used before that part of the document is changed.
    if (!nodes.is_array()) return nullptr;
    for (json& node : nodes) {
        if (!node.is_object()) continue;
        if (HasLevelsManager(node)) return &node;
        if (auto it = node.find("children"); it != node.end())
            if (json* found = LevelsNode(*it)) return found;
    }
    return nullptr;
}

} // namespace

ContentCheck::ContentCheck(std::string contentRoot) : m_Root(std::move(contentRoot)) {}

// The folder wins over the contents: a file directly in levels/ is a level even if it holds
// "steps". Only the immediate parent folder counts. For other files the order of the tests
// decides, so a document with both "nodes" and "components" is a scene.
ContentCheck::Kind ContentCheck::KindOf(const fs::path& file, const json& document) {
    const std::string folder = file.parent_path().filename().string();
    if (folder == "scenes") return Kind::Scene;
    if (folder == "levels") return Kind::Level;
    if (folder == "solutions") return Kind::Script;
    if (!document.is_object()) return Kind::Unknown;
    if (document.contains("steps")) return Kind::Script;
    if (document.contains("nodes") || document.contains("templates")) return Kind::Scene;
    for (const char* key : {"components", "children", "template", "include"})
        if (document.contains(key)) return Kind::Level;
    return Kind::Unknown;
}

// Both paths are resolved first, so links and ".." are judged by where they lead. With the root
// /g/content, /g/content/levels/a.json gives "levels/a.json", while /g/b.json gives "../b.json"
// and so the empty string. The result uses forward slashes, as IncludesFile needs.
std::string ContentCheck::InsideRoot(const std::string& file) const {
    std::error_code error;
    const fs::path root = fs::weakly_canonical(m_Root, error);
    const fs::path path = fs::weakly_canonical(file, error);
    if (error) return {};
    const fs::path relative = path.lexically_relative(root);
    if (relative.empty() || *relative.begin() == "..") return {};
    return relative.generic_string();
}

// The solutions are checked even when the game's content had faults, so one run reports both. A
// root without a solutions folder is not a fault, and subfolders of it are not searched.
void ContentCheck::CheckAll(ContentReport& report) const {
    GameRuntime::Options options;
    options.contentRoot = m_Root.string();
    options.memoryStore = true;
    GameRuntime runtime(options, nullptr, nullptr);
    runtime.Open(report);
    const fs::path dir = m_Root / "solutions";
    if (!fs::is_directory(dir)) return;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        CheckFile(entry.path().string(), report);
    }
}

void ContentCheck::CheckFile(const std::string& file, ContentReport& report) const {
    json document;
    if (!ReadJsonFile(file, file, document, report)) return;
    const Kind kind = KindOf(fs::path(file), document);
    if (kind == Kind::Unknown) {
        report.Add(file, "",
                   "expected a scene (\"nodes\"), a level (a node with \"components\") or an input script "
                   "(\"steps\")");
        return;
    }
    if (kind == Kind::Script) {
        CheckScript(file, document, report);
        return;
    }
    const std::string folder = kind == Kind::Scene ? "scenes/" : "levels/";
    const std::string inside = InsideRoot(file);
    std::string relative = inside.empty() ? folder + fs::path(file).filename().string() : inside;
    const std::string scene = kind == Kind::Scene ? relative : kGameScene;
    // A file of the content root that its scene already reads is checked where it is.
    bool inPlace = !inside.empty();
    // A scene inside the root can be loaded directly, but a level is only read if the game scene
    // includes it. One that is not included would load without being looked at, so it takes the
    // overlay route.
    if (inPlace && kind == Kind::Level) {
        json game;
        ContentReport gameFaults; // the game scene's own faults are not the file's
        inPlace =
            ReadJsonFile(m_Root / kGameScene, kGameScene, game, gameFaults) && IncludesFile(game, relative);
    }
    if (inPlace) {
        LoadScene(m_Root, scene, relative, file, report);
        return;
    }
    // Has to live until LoadScene returns, since its destructor deletes the copy being loaded.
    TemporaryFolder folderCopy;
    if (folderCopy.Path().empty()) {
        report.Add(file, "", "cannot make a folder to check the file in");
        return;
    }
    const fs::path root = Overlay(folderCopy.Path(), file, kind, relative);
    if (root.empty()) {
        report.Add(file, "", "cannot copy the content to check the file with");
        return;
    }
    LoadScene(root, scene, relative, file, report);
}

// The parsed script is thrown away; only the faults added to the report matter.
void ContentCheck::CheckScript(const std::string& file, const json& document, ContentReport& report) const {
    InputScript script;
    ScriptFile::Parse(document, file, script, report);
}

void ContentCheck::LoadScene(const fs::path& root, const std::string& sceneFile, const std::string& relative,
                             const std::string& given, ContentReport& report) const {
    GameRuntime::Options options;
    options.contentRoot = root.string();
    options.memoryStore = true;
    GameRuntime runtime(options, nullptr, nullptr);
    ContentReport ignored; // the game's own scenes: only the file given is being checked
    runtime.Open(ignored);
    // Collected apart from the caller's report so each name can be translated: a fault in
    // "levels/new.json" is shown under the path given, while faults in other files keep their own
    // names.
    ContentReport faults;
    runtime.Loader().LoadScene(runtime.GetEngine(), sceneFile, faults);
    for (const ContentReport::Fault& fault : faults.Faults())
        report.Add(fault.file == relative ? given : fault.file, fault.path, fault.message);
}

// Returns the copy's root, or an empty path when copying fails. A game scene that cannot take the
// extra level is not a failure here; the copy is returned without the include.
fs::path ContentCheck::Overlay(const fs::path& dir, const std::string& file, Kind kind,
                               const std::string& relative) const {
    std::error_code error;
    const fs::path root = dir / "content";
    fs::create_directories(root, error);
    for (const auto& entry : fs::directory_iterator(m_Root, error)) {
        if (entry.path().filename() == "solutions") continue; // scripts are not part of a scene
        fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive, error);
        if (error) return {};
    }
    fs::create_directories((root / relative).parent_path(), error);
    // Without overwrite_existing the copy would fail whenever the root already has a file of this
    // name, which is the usual case when a level is being replaced.
    fs::copy_file(file, root / relative, fs::copy_options::overwrite_existing, error);
    if (error) return {};
    if (kind != Kind::Level) return root;
    // A level the game scene does not read yet joins the others under the levels manager.
    json game;
    ContentReport gameFaults;
    if (!ReadJsonFile(root / kGameScene, kGameScene, game, gameFaults) || !game.is_object() ||
        !game.contains("nodes"))
        return root; // the load reports what is wrong with the scene
    if (IncludesFile(game, relative)) return root;
    json* levels = LevelsNode(game["nodes"]);
    if (levels == nullptr) return root;
    json& children = (*levels)["children"];
    if (!children.is_array()) return root;
    children.push_back(json{{"include", relative}});
    // Changes the scene in the copy, never the one in m_Root. The unnamed stream closes at the end
    // of the statement, so the text is on disk before the load reads it.
    std::ofstream(root / kGameScene, std::ios::binary | std::ios::trunc) << game.dump(1);
    return root;
}

} // namespace brimful
