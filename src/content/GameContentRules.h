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

    // The HUD's row across the top of a 9:16 screen and the overlay across its bottom, in world
    // units: no cannon, cup or gate may be drawn there (a taller screen shows more world above and
    // below the playfield, so there the bands lie off the field).
    static constexpr float kHudBandTop = 6.7f;
    static constexpr float kHudBandBottom = -7.05f;

    static void Check(Scene& scene, const ContentOrigins& origins, ContentReport& report);
    // Sound clips are made from their recipes in content.
    static std::unique_ptr<SoundClip> MakeClip(const std::string& name, const nlohmann::json& recipe);
};

} // namespace brimful
