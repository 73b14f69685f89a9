/*
 * Turns the outcome of a play into a single line of JSON, with no indentation and no newline at
 * the end.
 */
#include "app/common/PlayOutcome.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace brimful {

std::string PlayOutcome::Json() const {
    nlohmann::json j = nlohmann::json::object();
    j["level"] = level;
    j["result"] = result;
    j["score"] = score;
    j["stars"] = stars;
    j["ballsShot"] = ballsShot;
    j["frames"] = frames;
    // Rounded to thousandths: 12.34567 is written as 12.346.
    j["gameSeconds"] = std::round(gameSeconds * 1000) / 1000;
    j["inputEndSeconds"] = std::round(inputEndSeconds * 1000) / 1000;
    if (scriptCutOffAtFrame > 0) j["scriptCutOffAtFrame"] = scriptCutOffAtFrame;
    return j.dump();
}

} // namespace brimful
