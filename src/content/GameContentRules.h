#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"

namespace brimful {

class Scene;
class SoundClip;

// The game's rules that join objects (a level and its cups and cannons, rainbow materials), checked
// once a scene is built; each component's own limits are stated beside its fields.
class GameContentRules {
public:
    // The one wording of each instruction the tutorials and hints give; a hint reads one of them.
    static constexpr std::array<std::string_view, 4> kInstructionWordings{
        "DRAW A LINE", "HOLD TO FIRE", "DRAW A LINE, THEN HOLD TO FIRE", "FILL EVERY CUP TO WIN"};

    static void Check(Scene& scene, const ContentOrigins& origins, ContentReport& report);
    // Sound clips are made from their recipes in content.
    static std::unique_ptr<SoundClip> MakeClip(const std::string& name, const nlohmann::json& recipe);
};

} // namespace brimful
