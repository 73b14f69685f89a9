/*
 * Gives a test a directory of its own for as long as the object lives, with helpers to list its
 * entries and to read and write whole files as raw bytes. The name is made unique when the
 * directory is created, so tests running side by side do not meet in the same files.
 */
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace brimful::testing {

// A fresh directory for one test, removed with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimful-services-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs the writable buffer. The
        // path is taken over after success and otherwise stays empty.
        if (mkdtemp(pattern.data())) m_Path = pattern;
    }
    ~TempDirectory() {
        // The overload with an error code does not throw when removal fails; an exception leaving
        // a destructor would end the program.
        std::error_code error;
        std::filesystem::remove_all(m_Path, error);
    }
    // A copy would delete the same directory a second time, possibly while the other object still
    // uses it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }

    // Names in the directory that start with a prefix, sorted.
    std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_Path)) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match at the start alone, so "save.db" finds
            // "save.db.damaged" but not "old-save.db".
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        // Directory iteration has no fixed order, so sorting makes the result comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string ReadBytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
        // Binary mode keeps line ends and zero bytes unchanged, and trunc drops what an existing
        // file held.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path m_Path;
};

} // namespace brimful::testing
