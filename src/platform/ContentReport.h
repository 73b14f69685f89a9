#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace brimful {

// The faults found in content: one entry per fault, naming the file, the JSON path and what was
// expected.
class ContentReport {
public:
    struct Fault {
        std::string file;
        std::string path; // JSON pointer
        std::string message;
    };

    void Add(std::string file, std::string path, std::string message) {
        m_Faults.push_back({std::move(file), std::move(path), std::move(message)});
    }
    bool Ok() const { return m_Faults.empty(); }
    const std::vector<Fault>& Faults() const { return m_Faults; }
    std::string Format(const Fault& f) const {
        return f.file + ": " + (f.path.empty() ? "/" : f.path) + ": " + f.message;
    }
    void Merge(const ContentReport& other) {
        m_Faults.insert(m_Faults.end(), other.m_Faults.begin(), other.m_Faults.end());
    }

private:
    std::vector<Fault> m_Faults;
};

class Component;

// Where each component of a loaded scene was described: file and JSON path.
struct ContentOrigin {
    std::string file;
    std::string path;
};
using ContentOrigins = std::unordered_map<const Component*, ContentOrigin>;

} // namespace brimful
