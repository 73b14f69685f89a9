#include "platform/input/InputScript.h"

#include <cmath>

namespace brimful {

using nlohmann::json;

namespace {
constexpr float kMaxStepSeconds = 600;

bool ReadPoint(const json& v, Vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}
bool ReadSeconds(const json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return std::isfinite(out) && out >= 0 && out <= kMaxStepSeconds;
}
} // namespace

bool InputScript::Parse(const json& j, const std::string& file, InputScript& out, ContentReport& report) {
    const std::size_t before = report.Faults().size();
    out = {};
    if (!j.is_object()) {
        report.Add(file, "", "expected a script object with \"steps\"");
        return false;
    }
    for (const auto& [key, value] : j.items())
        if (key != "level" && key != "note" && key != "steps") report.Add(file, "/" + key, "unknown script key");
    if (j.contains("level")) {
        if (j["level"].is_number_integer() && j["level"].get<int>() >= 1) out.level = j["level"].get<int>();
        else report.Add(file, "/level", "expected a level number >= 1");
    }
    if (j.contains("note")) {
        if (j["note"].is_string()) out.note = j["note"].get<std::string>();
        else report.Add(file, "/note", "expected a string");
    }
    if (!j.contains("steps") || !j["steps"].is_array()) {
        report.Add(file, "/steps", "expected an array of steps");
        return false;
    }
    const json& steps = j["steps"];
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
            if (!pts.is_array() || pts.size() < 2) report.Add(file, at + "/stroke", "expected two or more [x, y] points");
            else
                for (std::size_t k = 0; k < pts.size(); ++k) {
                    Vec2 p;
                    if (ReadPoint(pts[k], p)) step.points.push_back(p);
                    else report.Add(file, at + "/stroke/" + std::to_string(k), "expected a point [x, y]");
                }
            step.seconds = 0.3f;
        } else if (s.contains("press")) {
            step.kind = Step::Kind::Press;
            Vec2 p;
            if (ReadPoint(s["press"], p)) step.points.push_back(p);
            else report.Add(file, at + "/press", "expected a point [x, y]");
            step.seconds = 1.0f;
        } else if (s.contains("wait")) {
            step.kind = Step::Kind::Wait;
            if (!ReadSeconds(s["wait"], step.seconds))
                report.Add(file, at + "/wait", "expected seconds from 0 to 600");
        } else {
            report.Add(file, at, "expected a \"stroke\", \"press\" or \"wait\" step");
            continue;
        }
        for (const auto& [key, value] : s.items())
            if (key != "stroke" && key != "press" && key != "wait" && key != "seconds")
                report.Add(file, at + "/" + key, "unknown step key");
        if (s.contains("seconds") && step.kind != Step::Kind::Wait && !ReadSeconds(s["seconds"], step.seconds))
            report.Add(file, at + "/seconds", "expected seconds from 0 to 600");
        out.steps.push_back(step);
    }
    return report.Faults().size() == before;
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
