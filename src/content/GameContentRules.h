#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"

namespace brimful {

class Scene;
class SoundClip;

// What the game's own types require of their configured values, checked when a scene loads.
class GameContentRules {
public:
    static void Check(Scene& scene, const ContentOrigins& origins, ContentReport& report);
    // Sound clips are made from their recipes in content.
    static std::unique_ptr<SoundClip> MakeClip(const std::string& name, const nlohmann::json& recipe);
};

} // namespace brimful
