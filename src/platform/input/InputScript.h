#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"
#include "platform/Vec.h"

namespace brimful {

// A scripted play: strokes, presses and waits in world coordinates with their timing. Solutions of
// levels and recorded plays are such scripts.
struct InputScript {
    struct Step {
        enum class Kind { Stroke, Press, Wait };
        Kind kind = Kind::Wait;
        std::vector<Vec2> points; // stroke: two or more; press: one
        float seconds = 0;        // stroke: time to draw; press: hold; wait: length
    };
    int level = 0;      // 0: not said
    std::string note;
    std::vector<Step> steps;

    // Reads a script; faults name the file and the JSON path.
    static bool Parse(const nlohmann::json& j, const std::string& file, InputScript& out, ContentReport& report);
    nlohmann::json ToJson() const;
    float TotalSeconds() const;
};

} // namespace brimful
