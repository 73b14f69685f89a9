/*
 * Turns parsed JSON into a checked input script and writes a script back as JSON. Parse hands its
 * arguments to a short-lived reader that checks the header, then the steps in order, then their
 * total length, filling the output as it goes. A fault in one step does not end the reading, so
 * one pass can report several; the result is true only when none were added. Both directions round
 * to thousandths, so values survive the round trip.
 */
#include "platform/input/InputScript.h"

#include <cmath>

namespace brimful {

using nlohmann::json;

namespace {

// A number that fits a float, kept to thousandths as the script files write it (so a script reads
// the same after it is written out again). Checked in double first: a double beyond the float's range
// has no float value.
bool ReadNumber(const json& v, float& out) {
    // For example, 1.23456 becomes 1234.56, rounds to 1235 and is kept as 1.235. On refusal the
    // output is left as it was.
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > 1e30) return false;
    out = static_cast<float>(std::round(d * 1000) / 1000);
    return true;
}
bool ReadPoint(const json& v, Vec2& out) {
    Vec2 p;
    // The size is checked before the elements are indexed, so a short array never reaches v[1].
    if (!v.is_array() || v.size() != 2 || !ReadNumber(v[0], p.x) || !ReadNumber(v[1], p.y)) return false;
    // The bound applies to the rounded value and includes the limit: 100.0004 becomes 100 and
    // passes, 100.001 is refused.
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

// These texts spell out the limits that kMaxCoordinate and kMaxStepSeconds set, so change them
// together.
const std::string kPointFault = "expected a point [x, y] within 100 world units of the centre";
const std::string kSecondsFault = "expected seconds from 0 to 600";

// Reads one script into a value, each part in its own step; every fault names the file and path.
class ScriptReader {
public:
    using Step = InputScript::Step;

    ScriptReader(const std::string& file, InputScript& out, ContentReport& report)
        : m_File(file), m_Out(out), m_Report(report) {}

    bool Read(const json& j) {
        // The report may already hold faults from earlier reads, so success means that the count
        // has not grown, not that it is zero.
        const std::size_t before = m_Report.Faults().size();
        // Clearing first keeps an earlier script's steps out of the total and out of the check on
        // what a cancel follows.
        m_Out = {};
        if (!j.is_object()) {
            Fault("", "expected a script object with \"steps\"");
            return false;
        }
        ReadHeader(j);
        if (!ReadSteps(j)) return false;
        CheckLength();
        return m_Report.Faults().size() == before;
    }

private:
    void Fault(const std::string& at, const std::string& message) { m_Report.Add(m_File, at, message); }

    void ReadHeader(const json& j) {
        for (const auto& [key, value] : j.items())
            if (key != "note" && key != "steps") Fault("/" + key, "unknown script key");
        if (j.contains("note")) {
            if (j["note"].is_string())
                m_Out.note = j["note"].get<std::string>();
            else
                Fault("/note", "expected a string");
        }
    }

    // False when there are no steps to read at all.
    bool ReadSteps(const json& j) {
        if (!j.contains("steps") || !j["steps"].is_array()) {
            Fault("/steps", "expected an array of steps");
            return false;
        }
        const json& steps = j["steps"];
        // Checked before any step is read, so an oversized array yields one fault rather than work
        // and faults for its every entry.
        if (steps.size() > InputScript::kMaxSteps) {
            Fault("/steps", "more than " + std::to_string(InputScript::kMaxSteps) + " steps");
            return false;
        }
        for (std::size_t i = 0; i < steps.size(); ++i) ReadStep(steps[i], "/steps/" + std::to_string(i));
        return true;
    }

    // A step of a known kind is appended even when its values were refused, so later steps are
    // still checked against the one before them. The fault already added makes the whole script
    // fail.
    void ReadStep(const json& s, const std::string& at) {
        if (!s.is_object()) {
            Fault(at, "expected a step object");
            return;
        }
        Step step;
        if (s.contains("stroke"))
            ReadStroke(s["stroke"], at, step);
        else if (s.contains("press"))
            ReadPress(s["press"], at, step);
        else if (s.contains("wait"))
            ReadWait(s["wait"], at, step);
        else if (s.contains("cancel"))
            ReadCancel(s["cancel"], at, step);
        else {
            Fault(at, "expected a \"stroke\", \"press\", \"wait\" or \"cancel\" step");
            return;
        }
        // Runs after the kind is set, because the kind decides whether "seconds" is allowed, and
        // after the default time is set, so a given time replaces it.
        ReadTouchSeconds(s, at, step);
        m_Out.steps.push_back(step);
    }

    void ReadStroke(const json& points, const std::string& at, Step& step) {
        step.kind = Step::Kind::Stroke;
        // Used when the step gives no time of its own; a press likewise starts from one second.
        step.seconds = 0.3f;
        if (!points.is_array() || points.size() < 2)
            Fault(at + "/stroke", "expected two or more [x, y] points");
        else if (points.size() > InputScript::kMaxStrokePoints)
            Fault(at + "/stroke", "more than " + std::to_string(InputScript::kMaxStrokePoints) + " points");
        else
            for (std::size_t k = 0; k < points.size(); ++k) {
                Vec2 p;
                if (ReadPoint(points[k], p))
                    step.points.push_back(p);
                else
                    Fault(at + "/stroke/" + std::to_string(k), kPointFault);
            }
    }

    void ReadPress(const json& point, const std::string& at, Step& step) {
        step.kind = Step::Kind::Press;
        step.seconds = 1.0f;
        Vec2 p;
        if (ReadPoint(point, p))
            step.points.push_back(p);
        else
            Fault(at + "/press", kPointFault);
    }

    void ReadWait(const json& seconds, const std::string& at, Step& step) {
        step.kind = Step::Kind::Wait;
        if (!ReadSeconds(seconds, step.seconds)) Fault(at + "/wait", kSecondsFault);
    }

    void ReadCancel(const json& value, const std::string& at, Step& step) {
        step.kind = Step::Kind::Cancel;
        // Compares with the JSON boolean, so the number 1 and the string "true" are refused too.
        if (value != true) Fault(at + "/cancel", "expected true");
        // The platform cancels the finger of the stroke or press just before, in place of its lift.
        const bool afterTouch = !m_Out.steps.empty() && IsTouch(m_Out.steps.back());
        // The step being read is not in the list yet, so the last entry is its predecessor. A
        // second cancel in a row fails, since a cancel is not a touch.
        if (!afterTouch) Fault(at, "a cancel follows a stroke or a press, whose touch it cancels");
    }

    // A stroke or press may say how long it takes; no step has other keys.
    void ReadTouchSeconds(const json& s, const std::string& at, Step& step) {
        const bool touches = IsTouch(step);
        for (const auto& [key, value] : s.items())
            if (key != "stroke" && key != "press" && key != "wait" && key != "cancel" &&
                !(key == "seconds" && touches))
                Fault(at + "/" + key, "unknown step key");
        // On a wait or cancel the loop has already reported "seconds" as unknown, so its value is
        // not read.
        if (s.contains("seconds") && touches && !ReadSeconds(s["seconds"], step.seconds))
            Fault(at + "/seconds", kSecondsFault);
    }

    // The step limits alone would allow 2000 steps of 600 s, or 1,200,000 s, hence a separate
    // bound on the sum. Exactly 3600 s passes.
    void CheckLength() {
        if (m_Out.TotalSeconds() > InputScript::kMaxTotalSeconds)
            Fault("/steps", "the steps last " + std::to_string(std::lround(m_Out.TotalSeconds())) +
                                " s, more than the 3600 s a script may last");
    }

    static bool IsTouch(const Step& step) {
        return step.kind == Step::Kind::Stroke || step.kind == Step::Kind::Press;
    }

    // References to Parse's arguments: the reader must not outlive that call.
    const std::string& m_File;
    InputScript& m_Out;
    ContentReport& m_Report;
};

} // namespace

// The output is overwritten even on failure and may hold part of a script, so use it only when
// this returns true.
bool InputScript::Parse(const json& j, const std::string& file, InputScript& out, ContentReport& report) {
    return ScriptReader(file, out, report).Read(j);
}

json InputScript::ToJson() const {
    json j = json::object();
    if (!note.empty()) j["note"] = note;
    json steps = json::array();
    // The local JSON array hides the member of the same name, hence the explicit this.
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
            // A press built in code without a point is written at the origin instead of indexing
            // an empty list.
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
    // A cancel read from JSON keeps its default of 0 seconds and adds nothing.
    for (const Step& s : steps) total += s.seconds;
    return total;
}

} // namespace brimful
