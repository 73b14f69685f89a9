/*
 * Turns a program's argument list into a checked ParsedCommand, driven by tables of commands and
 * options. Parse finds the command, tests each option's value with CheckValue as it is met, and
 * runs the command's own rule last, so a caller gets either a complete result or nothing plus a
 * message. The strict number readers serve both the checking and the later typed reads, because
 * ParsedCommand keeps values as text and converts them on each request. Usage and Help print from
 * the same tables, so the ranges shown for integers are the ones enforced.
 */
#include "app/sim/CommandLine.h"

#include <charconv>
#include <cmath>

namespace brimful {

namespace {

// Only a double dash counts, so "-5" can still be given as a negative value. Searching backwards
// from position 0 can match only at the start of the text.
bool LooksLikeOption(const std::string& text) {
    return text.rfind("--", 0) == 0;
}

// "2".."5" as the help writes a range.
std::string RangeText(const OptionSpec& option) {
    return std::to_string(option.min) + " to " + std::to_string(option.max);
}

// Splits at the first "..": "0.5..2" gives 0.5 and 2, while "1..2..3" fails because "2..3" is not
// a number. The order and the range of the two are left to CheckValue.
std::optional<std::pair<double, double>> SplitBand(const std::string& text) {
    const std::size_t dots = text.find("..");
    if (dots == std::string::npos) return std::nullopt;
    const auto low = CommandTable::ReadDecimal(text.substr(0, dots));
    const auto high = CommandTable::ReadDecimal(text.substr(dots + 2));
    if (!low || !high) return std::nullopt;
    return std::make_pair(*low, *high);
}

} // namespace

// The fallback covers an absent option and also text that is not an integer, such as the empty
// string a flag holds.
long long ParsedCommand::Integer(const std::string& option, long long fallback) const {
    const auto it = m_Values.find(option);
    if (it == m_Values.end()) return fallback;
    return CommandTable::ReadInteger(it->second).value_or(fallback);
}

std::string ParsedCommand::Text(const std::string& option, const std::string& fallback) const {
    const auto it = m_Values.find(option);
    return it == m_Values.end() ? fallback : it->second;
}

// Gives nothing both for an absent option and for text that is not a band; use Has to tell the two
// apart.
std::optional<ParsedCommand::Band> ParsedCommand::BandOf(const std::string& option) const {
    const auto it = m_Values.find(option);
    if (it == m_Values.end()) return std::nullopt;
    const auto band = SplitBand(it->second);
    if (!band) return std::nullopt;
    return Band{band->first, band->second};
}

CommandTable::CommandTable(std::string program, std::vector<CommandSpec> commands,
                           std::vector<OptionSpec> common, std::string notes)
    : m_Program(std::move(program)), m_Commands(std::move(commands)), m_Common(std::move(common)),
      m_Notes(std::move(notes)) {}

// The whole text has to be used up: "12x" stops before the end, a leading plus or space fails at
// once, and a number too large for long long comes back as an error in ec instead of wrapping.
std::optional<long long> CommandTable::ReadInteger(const std::string& text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<double> CommandTable::ReadDecimal(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    // Fixed format stops at the 'e' of "1e3", which the end test then refuses. from_chars does
    // accept "inf" and "nan", hence the separate isfinite test.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// The pointer leads into m_Commands, so it is good only as long as the table lives. Names must
// match exactly.
const CommandSpec* CommandTable::Find(const std::string& command) const {
    for (const CommandSpec& c : m_Commands)
        if (c.name == command) return &c;
    return nullptr;
}

// The command's own options are searched first, so one of them hides a shared option of the same
// name.
const OptionSpec* CommandTable::FindOption(const CommandSpec& command, const std::string& name) const {
    for (const OptionSpec& o : command.options)
        if (o.name == name) return &o;
    for (const OptionSpec& o : m_Common)
        if (o.name == name) return &o;
    return nullptr;
}

std::string CommandTable::CheckValue(const OptionSpec& option, const std::string& value) {
    switch (option.kind) {
    case OptionSpec::Kind::Flag:
        return {};
    case OptionSpec::Kind::Text:
        return value.empty() ? "expected " + option.value + ", not an empty name" : std::string();
    case OptionSpec::Kind::Integer: {
        const auto number = ReadInteger(value);
        if (!number) return "expected a decimal whole number, " + RangeText(option);
        if (*number < option.min || *number > option.max) return "expected " + RangeText(option);
        return {};
    }
    case OptionSpec::Kind::Band: {
        const auto band = SplitBand(value);
        const std::string expected = "expected LOW..HIGH, two decimal numbers with " +
                                     std::to_string(option.min) +
                                     " <= LOW <= HIGH <= " + std::to_string(option.max);
        // Equal ends are allowed: with a range of 0 to 10, "2..2" passes, while "3..12" and "5..4"
        // are refused.
        if (!band || band->first < static_cast<double>(option.min) || band->first > band->second ||
            band->second > static_cast<double>(option.max))
            return expected;
        return {};
    }
    }
    return {};
}

std::optional<ParsedCommand> CommandTable::Parse(const std::vector<std::string>& args,
                                                 std::ostream& err) const {
    const std::string prefix = m_Program + ": ";
    if (args.empty()) {
        err << prefix << "no command given\n";
        Usage(err);
        return std::nullopt;
    }
    const CommandSpec* command = Find(args[0]);
    if (!command) {
        err << prefix << "unknown command \"" << args[0] << "\"\n";
        Usage(err);
        return std::nullopt;
    }
    ParsedCommand parsed(command->name);
    // Shows the usage of this command alone, unlike the failures above, which have no known
    // command and print the whole table. The returned nullopt converts to Parse's result, so a
    // refusal is a single return statement.
    auto refuse = [&](const std::string& message) {
        err << prefix << command->name << ": " << message << "\n"
            << "usage: " << m_Program << " " << command->name << " " << command->synopsis << "\n";
        return std::nullopt;
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // File names may stand before, between or after the options, and their order is kept. A
        // lone "-x" is taken as a file name too.
        if (!LooksLikeOption(arg)) {
            if (!command->takesFiles) return refuse("unexpected argument \"" + arg + "\"");
            parsed.AddFile(arg);
            continue;
        }
        const OptionSpec* option = FindOption(*command, arg);
        if (!option) return refuse("unknown option " + arg);
        // Has to come before Set, which would silently replace the first value. Flags are caught
        // as well, since they are stored with an empty string.
        if (parsed.Has(arg)) return refuse(arg + " given twice");
        if (option->kind == OptionSpec::Kind::Flag) {
            parsed.Set(arg, "");
            continue;
        }
        // A following option is not swallowed as the value: "--level --seed 3" complains about
        // --level instead of reading "--seed" as its value.
        if (i + 1 >= args.size() || LooksLikeOption(args[i + 1]))
            return refuse(arg + " needs a value (" + option->value + ")");
        const std::string& value = args[++i];
        const std::string fault = CheckValue(*option, value);
        if (!fault.empty()) return refuse(arg + " \"" + value + "\": " + fault);
        parsed.Set(arg, value);
    }
    // Runs after the loop so that the rule sees all the options, each already valid. The test is
    // needed because calling an empty std::function throws.
    if (command->refuse) {
        const std::string fault = command->refuse(parsed);
        if (!fault.empty()) return refuse(fault);
    }
    return parsed;
}

void CommandTable::Usage(std::ostream& out) const {
    out << "usage:\n";
    for (const CommandSpec& c : m_Commands)
        out << "  " << m_Program << " " << c.name << " " << c.synopsis << "\n";
    out << "options of every command:";
    for (const OptionSpec& o : m_Common) out << " " << o.name << " " << o.value << " (" << o.help << ")";
    out << "\n" << m_Notes << "\n";
}

// An unknown command name falls back to the full usage, without an error message.
void CommandTable::Help(const std::string& command, std::ostream& out) const {
    const CommandSpec* c = Find(command);
    if (!c) {
        Usage(out);
        return;
    }
    out << "usage: " << m_Program << " " << c->name << " " << c->synopsis << "\n" << c->help << "\n";
    auto describe = [&out](const OptionSpec& o) {
        std::string head = "  " + o.name + (o.value.empty() ? "" : " " + o.value);
        // Pads short heads so the help texts line up: "  --level N" is 11 characters and grows to
        // 24. The test matters because resize would cut a longer head.
        if (head.size() < 24) head.resize(24, ' ');
        out << head << " " << o.help;
        if (o.kind == OptionSpec::Kind::Integer) out << " (" << RangeText(o) << ")";
        out << "\n";
    };
    for (const OptionSpec& o : c->options) describe(o);
    for (const OptionSpec& o : m_Common) describe(o);
}

} // namespace brimful
