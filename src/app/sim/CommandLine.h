#pragma once

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace brimful {

// One option of a command: its name, the value it takes with that value's range, and its help.
struct OptionSpec {
    enum class Kind {
        Flag,    // no value
        Integer, // a decimal integer from `min` to `max`
        Text,    // any value but an empty one or an option
        Band,    // LOW..HIGH, two decimal numbers with min <= LOW <= HIGH <= max
    };
    std::string name; // "--level"
    Kind kind = Kind::Flag;
    std::string value; // what the help calls the value: "N", "FILE"
    long long min = 0, max = 0;
    std::string help;
};

class ParsedCommand;

// A command: its name, its options, whether it takes file names, and the rules between its options.
struct CommandSpec {
    std::string name;
    std::string synopsis; // the usage after the name, "--level N --script FILE [--seed S]"
    std::string help;
    std::vector<OptionSpec> options;
    bool takesFiles = false;
    // Why the options given do not go together (a missing one, two that exclude each other); empty
    // when they do.
    std::function<std::string(const ParsedCommand&)> refuse;
};

// The options given to a command, each already checked against its type and range in the table.
class ParsedCommand {
public:
    struct Band {
        double low = 0, high = 0;
    };

    explicit ParsedCommand(std::string name) : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }
    bool Has(const std::string& option) const { return m_Values.count(option) > 0; }
    long long Integer(const std::string& option, long long fallback) const;
    std::string Text(const std::string& option, const std::string& fallback = {}) const;
    std::optional<Band> BandOf(const std::string& option) const;
    const std::vector<std::string>& Files() const { return m_Files; }

    void Set(const std::string& option, std::string value) { m_Values[option] = std::move(value); }
    void AddFile(std::string file) { m_Files.push_back(std::move(file)); }

private:
    std::string m_Name;
    std::map<std::string, std::string> m_Values; // as given; flags hold ""
    std::vector<std::string> m_Files;
};

// A program's commands and the options they share, parsed and checked in one place: every refused
// argument gets one message naming it and the exit status kBadArguments, before any work starts.
class CommandTable {
public:
    static constexpr int kBadArguments = 2;

    CommandTable(std::string program, std::vector<CommandSpec> commands, std::vector<OptionSpec> common,
                 std::string notes);

    // The command and its options; nothing (with a message on `err`) when they are refused.
    std::optional<ParsedCommand> Parse(const std::vector<std::string>& args, std::ostream& err) const;
    // Every command's usage line, then the shared options and notes.
    void Usage(std::ostream& out) const;
    // One command's usage and the help of each of its options.
    void Help(const std::string& command, std::ostream& out) const;
    const CommandSpec* Find(const std::string& command) const;

    // Strict readings of a value: decimal digits with an optional minus sign, nothing else (no
    // spaces, no other base, no exponent).
    static std::optional<long long> ReadInteger(const std::string& text);
    static std::optional<double> ReadDecimal(const std::string& text);

private:
    const OptionSpec* FindOption(const CommandSpec& command, const std::string& name) const;
    // Why `value` does not suit `option`; empty when it does.
    static std::string CheckValue(const OptionSpec& option, const std::string& value);

    std::string m_Program;
    std::vector<CommandSpec> m_Commands;
    std::vector<OptionSpec> m_Common;
    std::string m_Notes;
};

} // namespace brimful
