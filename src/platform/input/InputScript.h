#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ContentReport.h"
#include "platform/Vec.h"

namespace brimful {

// A scripted play: strokes, presses, cancels and waits in world coordinates with their timing, and
// a note saying what it is. What a game keeps beside a script (the level it plays, the file's
// version) is the game's own and is read before the script.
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

    std::string note;
    std::vector<Step> steps;

    // Reads a script ("note" and "steps"; any other key is a fault); faults name the file and the
    // JSON path. Points and times are kept to thousandths, as ToJson writes them.
    static bool Parse(const nlohmann::json& j, const std::string& file, InputScript& out,
                      ContentReport& report);
    nlohmann::json ToJson() const;
    float TotalSeconds() const;
};

} // namespace brimful
