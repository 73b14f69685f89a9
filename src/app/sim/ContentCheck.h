#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"

namespace brimful {

// Checks content files, each as what it is. A scene is loaded as a scene; a level is loaded inside
// the game scene, in place of the level file of the same name (or beside the others when the game
// has no such file), since it needs the game's templates; a script is read as an input script. Every
// fault names the file as it was given and the JSON path.
class ContentCheck {
public:
    enum class Kind { Scene, Level, Script, Unknown };

    explicit ContentCheck(std::string contentRoot);

    // Every scene of the game (with the levels they include) and every solution script.
    void CheckAll(ContentReport& report) const;
    void CheckFile(const std::string& file, ContentReport& report) const;

    // By the folder it lies in (scenes/, levels/, solutions/), else by what it holds.
    static Kind KindOf(const std::filesystem::path& file, const nlohmann::json& document);

private:
    void CheckScript(const std::string& file, const nlohmann::json& document, ContentReport& report) const;
    // Loads `sceneFile` (relative to the root) from a content root; faults in `relative` are
    // reported under `given`.
    void LoadScene(const std::filesystem::path& root, const std::string& sceneFile,
                   const std::string& relative, const std::string& given, ContentReport& report) const;
    // A copy of the content root with the file at `relative`, the game scene including it.
    std::filesystem::path Overlay(const std::filesystem::path& dir, const std::string& file, Kind kind,
                                  const std::string& relative) const;
    // The file's path relative to the root when it lies inside it; empty otherwise.
    std::string InsideRoot(const std::string& file) const;

    std::filesystem::path m_Root;
};

} // namespace brimful
