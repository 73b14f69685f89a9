#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"
#include "platform/Vec.h"

namespace brimful {

// A scripted play: strokes, presses, cancels and waits in world coordinates with their timing.
// Solutions of levels and recorded plays are such scripts.
struct InputScript {
    struct Step {
        enum class Kind { Stroke, Press, Wait, Cancel };
        Kind kind = Kind::Wait;
        std::vector<Vec2> points; // stroke: two or more; press: one
        float seconds = 0;        // stroke: time to draw; press: hold; wait: length; cancel: none
    };

    // Bounds a script must keep; a script beyond them is refused, never cut short.
    static constexpr float kMaxStepSeconds = 600;   // one stroke, press or wait
    static constexpr float kMaxTotalSeconds = 3600; // all the steps together: an hour of recorded play
    static constexpr std::size_t kMaxSteps = 2000;
    static constexpr std::size_t kMaxStrokePoints = 1000;
    static constexpr float kMaxCoordinate = 100; // world units from the centre; the playfield is 9 x 16

    int level = 0; // 0: not said
    std::string note;
    std::vector<Step> steps;

    // Reads a script; faults name the file and the JSON path. Points and times are kept to
    // thousandths, as ToJson writes them.
    static bool Parse(const nlohmann::json& j, const std::string& file, InputScript& out,
                      ContentReport& report);
    // Reads a script file as StrictJson does (no duplicate keys, NUL bytes, huge or special files),
    // then Parse. `file` is the name faults use.
    static bool Load(const std::filesystem::path& path, const std::string& file, InputScript& out,
                     ContentReport& report);
    nlohmann::json ToJson() const;
    float TotalSeconds() const;
};

} // namespace brimful
