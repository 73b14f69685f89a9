/*
 * Reads JSON under stricter rules than the library's own and turns a refusal into a ContentReport
 * entry and an empty result. Load chains ReadFile and Parse, and Parse runs the library's parser
 * with a callback into PathTracker. The tracker mirrors the open arrays and objects as a stack; a
 * Refusal it throws unwinds out of the parser to Parse, which reports it with its path. Faults
 * about the file as a whole carry an empty path.
 */
#include "platform/json/StrictJson.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <vector>

namespace brimful {

using nlohmann::json;

namespace {

// Thrown from the parse callback to stop at the first refused thing.
struct Refusal {
    std::string path;
    std::string message;
};

// Follows the parse to know the JSON path of each event and the keys each open object already has.
class PathTracker {
public:
    bool operator()(int depth, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            // The outermost container arrives with depth 0, so 64 levels pass and the 65th, at
            // depth 64, is refused. Checking before the push makes the path name the refused
            // container's own place.
            if (depth >= StrictJson::kMaxDepth)
                throw Refusal{Path(),
                              "nested more than " + std::to_string(StrictJson::kMaxDepth) + " levels deep"};
            m_Open.push_back({event == json::parse_event_t::array_start, 0, {}, {}});
            break;
        case json::parse_event_t::key: {
            Frame& object = m_Open.back();
            // Stored before the duplicate check, so the refusal's path ends in the repeated key.
            object.key = parsed.get<std::string>();
            if (!object.keys.insert(object.key).second)
                throw Refusal{Path(), "the key appears twice in one object"};
            break;
        }
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            // A closed container was itself an element of its parent, so the parent's index
            // advances after the pop: in [[5],6] the 6 is read at index 1.
            m_Open.pop_back();
            Next();
            break;
        case json::parse_event_t::value:
            if (parsed.is_number_float() && !std::isfinite(parsed.get<double>()))
                throw Refusal{Path(), "the number is out of range"};
            Next();
            break;
        }
        return true;
    }

    // Where the parse is: the path of the value being read.
    std::string Path() const {
        // In {"a":[10,{"b/c":7}]} the path of the 7 is /a/1/b~1c.
        std::string path;
        for (const Frame& f : m_Open) {
            if (f.array) {
                path += "/" + std::to_string(f.index);
            } else if (!f.key.empty() || !f.keys.empty()) {
                // An object still waiting for its first key adds nothing; looking at the key set
                // as well tells that state from a key that is the empty string.
                std::string escaped;
                for (char c : f.key) escaped += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
                path += "/" + escaped;
            }
        }
        return path;
    }

private:
    struct Frame {
        bool array;
        std::size_t index;
        std::string key;
        std::set<std::string> keys;
    };
    void Next() {
        if (!m_Open.empty() && m_Open.back().array) ++m_Open.back().index;
    }
    std::vector<Frame> m_Open;
};

} // namespace

std::optional<json> StrictJson::Parse(std::string_view text, const std::string& file, ContentReport& report) {
    if (text.size() > kMaxFileBytes) {
        report.Add(file, "", "larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return std::nullopt;
    }
    // The parser takes a NUL for the end of input, so text after it would be dropped without an
    // error.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        report.Add(file, "",
                   "a NUL byte at offset " + std::to_string(nul) + " (the text must be plain UTF-8 JSON)");
        return std::nullopt;
    }
    // Outlives the try block so the out_of_range handler can ask it for the path. The lambda
    // refers to it because the parser's callback is a std::function, which would otherwise fill a
    // copy and leave this one empty.
    PathTracker tracker;
    try {
        return json::parse(text.begin(), text.end(),
                           [&tracker](int depth, json::parse_event_t event, json& parsed) {
                               return tracker(depth, event, parsed);
                           });
    } catch (const Refusal& r) {
        report.Add(file, r.path, r.message);
    } catch (const json::out_of_range& e) {
        // This handler precedes the one for json::exception, its base class, which would otherwise
        // catch the overflow and lose the path.
        report.Add(file, tracker.Path(), std::string("the number is out of range (") + e.what() + ")");
    } catch (const json::exception& e) {
        report.Add(file, "", std::string("not valid JSON: ") + e.what());
    }
    return std::nullopt;
}

bool StrictJson::ReadFile(const std::filesystem::path& path, const std::string& file, std::string& text,
                          ContentReport& report) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        report.Add(file, "", "cannot read the file");
        return false;
    }
    // A device, a pipe or a folder would block or never end.
    if (!std::filesystem::is_regular_file(status)) {
        report.Add(file, "", "not a regular file");
        return false;
    }
    // C's files rather than a stream: the web build links no iostreams.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.string().c_str(), "rb"),
                                                             &std::fclose);
    if (!in) {
        report.Add(file, "", "cannot read the file");
        return false;
    }
    // Read one byte more than allowed, so a file that grew after the check is still refused.
    text.assign(kMaxFileBytes + 1, '\0');
    // Cuts the buffer to the bytes read; leftover filler zeros would make Parse refuse the text
    // for a NUL.
    text.resize(std::fread(text.data(), 1, text.size(), in.get()));
    if (text.size() > kMaxFileBytes) {
        report.Add(file, "", "larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return false;
    }
    return true;
}

std::optional<json> StrictJson::Load(const std::filesystem::path& path, const std::string& file,
                                     ContentReport& report) {
    std::string text;
    if (!ReadFile(path, file, text, report)) return std::nullopt;
    return Parse(text, file, report);
}

} // namespace brimful
