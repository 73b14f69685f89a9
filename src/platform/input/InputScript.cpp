#include "platform/input/InputScript.h"

#include <cmath>
#include <cstdint>

#include "platform/json/StrictJson.h"

namespace brimful {

using nlohmann::json;

namespace {

// A number that fits a float, kept to thousandths as the script files write it (so a script reads
// the same after it is written out again). Checked in double first: a double beyond the float's range
// has no float value.
bool ReadNumber(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e30) return false;
    out = static_cast<float>(std::round(d * 1000) / 1000);
    return true;
}
bool ReadPoint(const json& v, Vec2& out) {
    Vec2 p;
    if (!v.is_array() || v.size() != 2 || !ReadNumber(v[0], p.x) || !ReadNumber(v[1], p.y)) return false;
    if (std::abs(p.x) > InputScript::kMaxCoordinate || std::abs(p.y) > InputScript::kMaxCoordinate)
        return false;
    out = p;
    return true;
}
bool ReadSeconds(const json& v, float& out) {
    float seconds = 0;
    if (!ReadNumber(v, seconds) || seconds < 0 || seconds > InputScript::kMaxStepSeconds) return false;
    out = seconds; // a refused time leaves the step's default, so the total stays bounded
    return true;
}
// A level number from 1 to the largest int; 2^64 - 1 is not -1.
bool ReadLevel(const json& v, int& out) {
    if (v.is_number_unsigned()
            ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)
            : !v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > INT32_MAX)
        return false;
    out = static_cast<int>(v.get<std::int64_t>());
    return out >= 1;
}

const std::string kPointFault = "expected a point [x, y] within 100 world units of the centre";
const std::string kSecondsFault = "expected seconds from 0 to 600";

} // namespace

bool InputScript::Parse(const json& j, const std::string& file, InputScript& out, ContentReport& report) {
    const std::size_t before = report.Faults().size();
    out = {};
    if (!j.is_object()) {
        report.Add(file, "", "expected a script object with \"steps\"");
        return false;
    }
    for (const auto& [key, value] : j.items())
        if (key != "level" && key != "note" && key != "steps")
            report.Add(file, "/" + key, "unknown script key");
    if (j.contains("level") && !ReadLevel(j["level"], out.level))
        report.Add(file, "/level", "expected a level number >= 1");
    if (j.contains("note")) {
        if (j["note"].is_string())
            out.note = j["note"].get<std::string>();
        else
            report.Add(file, "/note", "expected a string");
    }
    if (!j.contains("steps") || !j["steps"].is_array()) {
        report.Add(file, "/steps", "expected an array of steps");
        return false;
    }
    const json& steps = j["steps"];
    if (steps.size() > kMaxSteps) {
        report.Add(file, "/steps", "more than " + std::to_string(kMaxSteps) + " steps");
        return false;
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const json& s = steps[i];
        const std::string at = "/steps/" + std::to_string(i);
        Step step;
        if (!s.is_object()) {
            report.Add(file, at, "expected a step object");
            continue;
        }
        if (s.contains("stroke")) {
            step.kind = Step::Kind::Stroke;
            const json& pts = s["stroke"];
            if (!pts.is_array() || pts.size() < 2)
                report.Add(file, at + "/stroke", "expected two or more [x, y] points");
            else if (pts.size() > kMaxStrokePoints)
                report.Add(file, at + "/stroke", "more than " + std::to_string(kMaxStrokePoints) + " points");
            else
                for (std::size_t k = 0; k < pts.size(); ++k) {
                    Vec2 p;
                    if (ReadPoint(pts[k], p))
                        step.points.push_back(p);
                    else
                        report.Add(file, at + "/stroke/" + std::to_string(k), kPointFault);
                }
            step.seconds = 0.3f;
        } else if (s.contains("press")) {
            step.kind = Step::Kind::Press;
            Vec2 p;
            if (ReadPoint(s["press"], p))
                step.points.push_back(p);
            else
                report.Add(file, at + "/press", kPointFault);
            step.seconds = 1.0f;
        } else if (s.contains("wait")) {
            step.kind = Step::Kind::Wait;
            if (!ReadSeconds(s["wait"], step.seconds)) report.Add(file, at + "/wait", kSecondsFault);
        } else if (s.contains("cancel")) {
            step.kind = Step::Kind::Cancel;
            if (s["cancel"] != true) report.Add(file, at + "/cancel", "expected true");
            // The platform cancels the finger of the stroke or press just before, in place of its lift.
            const bool afterTouch = !out.steps.empty() && (out.steps.back().kind == Step::Kind::Stroke ||
                                                           out.steps.back().kind == Step::Kind::Press);
            if (!afterTouch)
                report.Add(file, at, "a cancel follows a stroke or a press, whose touch it cancels");
        } else {
            report.Add(file, at, "expected a \"stroke\", \"press\", \"wait\" or \"cancel\" step");
            continue;
        }
        const bool touches = step.kind == Step::Kind::Stroke || step.kind == Step::Kind::Press;
        for (const auto& [key, value] : s.items())
            if (key != "stroke" && key != "press" && key != "wait" && key != "cancel" &&
                !(key == "seconds" && touches))
                report.Add(file, at + "/" + key, "unknown step key");
        if (s.contains("seconds") && touches && !ReadSeconds(s["seconds"], step.seconds))
            report.Add(file, at + "/seconds", kSecondsFault);
        out.steps.push_back(step);
    }
    if (out.TotalSeconds() > kMaxTotalSeconds)
        report.Add(file, "/steps",
                   "the steps last " + std::to_string(std::lround(out.TotalSeconds())) +
                       " s, more than the 3600 s a script may last");
    return report.Faults().size() == before;
}

bool InputScript::Load(const std::filesystem::path& path, const std::string& file, InputScript& out,
                       ContentReport& report) {
    const auto j = StrictJson::Load(path, file, report);
    return j && Parse(*j, file, out, report);
}

json InputScript::ToJson() const {
    json j = json::object();
    if (level > 0) j["level"] = level;
    if (!note.empty()) j["note"] = note;
    json steps = json::array();
    for (const Step& s : this->steps) {
        json o = json::object();
        // Thousandths, rounded in double, so the file reads -3.4 rather than the float's
        // -3.4000000953674316.
        auto rounded = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000; };
        auto point = [&rounded](Vec2 p) { return json::array({rounded(p.x), rounded(p.y)}); };
        if (s.kind == Step::Kind::Stroke) {
            json pts = json::array();
            for (Vec2 p : s.points) pts.push_back(point(p));
            o["stroke"] = pts;
            o["seconds"] = rounded(s.seconds);
        } else if (s.kind == Step::Kind::Press) {
            o["press"] = point(s.points.empty() ? Vec2{} : s.points[0]);
            o["seconds"] = rounded(s.seconds);
        } else if (s.kind == Step::Kind::Cancel) {
            o["cancel"] = true;
        } else {
            o["wait"] = rounded(s.seconds);
        }
        steps.push_back(o);
    }
    j["steps"] = steps;
    return j;
}

float InputScript::TotalSeconds() const {
    float total = 0;
    for (const Step& s : steps) total += s.seconds;
    return total;
}

} // namespace brimful
