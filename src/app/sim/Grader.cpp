/*
 * Grades a level by playing it, and turns grades into a Markdown table of levels. Grade surveys
 * the level, runs the seeded searches, replays the winning scripts with nudged points, plays
 * random strokes, and folds four of the measures into one difficulty. A single random sequence
 * runs through the nudging and then the strokes, so the order of those steps is part of the
 * result. The table puts a digest of the content above its rows, which DigestOf reads back for
 * comparison with a fresh ContentDigest.
 */
#include "app/sim/Grader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/sim/PlayPool.h"
#include "platform/Random.h"

namespace brimful {

namespace {
constexpr float kMinStroke = 1.0f;
constexpr int kMostLines = 3;
// Smaller than a solve's batches: a search refines its best more often for its plays and settles
// sooner, which keeps a grade affordable.
constexpr int kSearchBatch = 24;
double Round3(double v) {
    return std::round(v * 1000) / 1000;
}
} // namespace

// The weights sum to 1, so win rates within 0..1 give a result within 0..10. For shiftedWin 0.8,
// randomWin 0.1, effort 0.5 and meanLines 2 the terms are 0.08 + 0.15 + 0.10 + 0.09 = 0.42, a
// difficulty of 4.2.
double LevelGrade::Difficulty(double shiftedWin, double randomWin, double effort, double meanLines) {
    const double lines = std::clamp((meanLines - 1) / 2.0, 0.0, 1.0);
    return 10.0 * (0.4 * (1 - shiftedWin) + 0.3 * std::clamp(effort, 0.0, 1.0) + 0.2 * lines +
                   0.1 * (1 - randomWin));
}

// The keys must match those FromJson reads, since a key missing there silently becomes zero.
// Measures are rounded here, so a grade read back can differ slightly from the one computed.
std::string LevelGrade::Json() const {
    return nlohmann::json({{"level", level},
                           {"shiftedWin", Round3(shiftedWin)},
                           {"shiftedPlays", shiftedPlays},
                           {"witnesses", witnesses},
                           {"randomWin", Round3(randomWin)},
                           {"randomPlays", randomPlays},
                           {"searches", searches},
                           {"searchesWon", searchesWon},
                           {"effort", Round3(effort)},
                           {"meanLines", Round3(meanLines)},
                           {"fewestLines", fewestLines},
                           {"difficulty", std::round(difficulty * 100) / 100}})
        .dump();
}

LevelGrade LevelGrade::FromJson(const std::string& line) {
    // With exceptions off, text that does not parse gives a discarded value, which is no object,
    // so the caller gets a default grade with level 0.
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    LevelGrade g;
    if (!j.is_object()) return g;
    g.level = j.value("level", 0);
    g.shiftedWin = j.value("shiftedWin", 0.0);
    g.shiftedPlays = j.value("shiftedPlays", 0);
    g.witnesses = j.value("witnesses", 0);
    g.randomWin = j.value("randomWin", 0.0);
    g.randomPlays = j.value("randomPlays", 0);
    g.searches = j.value("searches", 0);
    g.searchesWon = j.value("searchesWon", 0);
    g.effort = j.value("effort", 0.0);
    g.meanLines = j.value("meanLines", 0.0);
    g.fewestLines = j.value("fewestLines", 0);
    g.difficulty = j.value("difficulty", 0.0);
    return g;
}

InputScript Grader::Shifted(const InputScript& script, Random& random, float reach) {
    InputScript shifted = script;
    for (InputScript::Step& step : shifted.steps) {
        // Only strokes are nudged; the press keeps its exact place and every step its timing.
        if (step.kind != InputScript::Step::Kind::Stroke) continue;
        for (Vec2& p : step.points) {
            // Each point draws its own offset, so a line can turn and stretch as well as slide.
            // The draws also advance the shared sequence, so a script with more points changes
            // what later plays get.
            const Vec2 offset = random.InsideUnitCircle();
            p = {p.x + offset.x * reach, p.y + offset.y * reach};
        }
    }
    return shifted;
}

InputScript Grader::RandomStrokes(const Playfield& field, float holdSeconds, Random& random) {
    InputScript script;
    // The upper bound is exclusive: 1, 2 or 3 strokes.
    const int strokes = random.Range(1, 4);
    for (int s = 0; s < strokes; ++s) {
        InputScript::Step stroke;
        stroke.kind = InputScript::Step::Kind::Stroke;
        const Vec2 from = field.RandomClearPoint(random);
        Vec2 to = field.RandomClearPoint(random);
        // Redraws the end point while the stroke is too short. The 200 tries bound the loop on a
        // field with little clear space, where the last, shorter stroke is then accepted.
        for (int i = 0; i < 200 && Vec2::Distance(from, to) < kMinStroke; ++i)
            to = field.RandomClearPoint(random);
        stroke.points = {from, to};
        stroke.seconds = random.Range(0.15f, 0.6f);
        script.steps.push_back(stroke);
        InputScript::Step pause;
        pause.seconds = random.Range(0.1f, 0.5f);
        script.steps.push_back(pause);
    }
    // The press comes after the last pause, so the strokes are finished before it starts.
    InputScript::Step press;
    press.kind = InputScript::Step::Kind::Press;
    press.points = {field.RandomClearPoint(random)};
    press.seconds = holdSeconds;
    script.steps.push_back(press);
    return script;
}

double Grader::Effort(long playsToWin, long budget) {
    // No plays recorded counts as full effort. A budget of 1 or less must stop here too, as its
    // logarithm is zero or undefined and could not serve as divisor.
    if (playsToWin <= 0 || budget <= 1) return 1;
    // With a budget of 960, a win at play 1 gives 0, at play 31 about 0.5 (3.43 / 6.87) and at
    // play 960 gives 1.
    return std::clamp(std::log(static_cast<double>(playsToWin)) / std::log(static_cast<double>(budget)), 0.0,
                      1.0);
}

double Grader::WinRate(int level, const std::vector<InputScript>& scripts, std::ostream& err) const {
    if (scripts.empty()) return 0;
    const auto grades = ScriptJudge::Play(m_Pool, level, scripts, err);
    const auto won = std::count_if(grades.begin(), grades.end(), [](const PlayGrade& g) { return g.won; });
    return static_cast<double>(won) / static_cast<double>(grades.size());
}

Grader::Searches Grader::Search(int level, const LevelSurvey& survey, std::ostream& err) const {
    Searches found;
    // At least one search, so the divisions by count below are defined; Grade reports the same
    // minimum.
    const int count = std::max(1, m_Options.searches);
    Solver::Options search;
    search.level = level;
    search.lines = kMostLines;
    search.seconds = Solver::kNoClock;
    search.batch = kSearchBatch;
    // Rounds the plays up to whole batches, with one batch at least: 960 plays make 40 batches,
    // 1000 make 42, or 1008 plays. The budget below uses that rounded figure, so effort is
    // measured against the plays a search may really use.
    search.maxBatches = std::max(1L, (m_Options.searchPlays + search.batch - 1) / search.batch);
    const long budget = search.maxBatches * search.batch;
    for (int s = 0; s < count; ++s) {
        // Consecutive seeds within one grade: option seed 1 gives 7919, 7920, 7921. The factor
        // keeps the runs of neighbouring option seeds apart for up to 7919 searches.
        search.seed = m_Options.seed * 7919ULL + static_cast<std::uint64_t>(s);
        const Solver::Result result = Solver(m_Pool, survey).Solve(search, err);
        // Both means are summed before the check for a win, so a lost search weighs in as well.
        // Searches won with 1 and 2 lines and one lost average (1 + 2 + 3) / 3 = 2 lines.
        found.effort += Effort(result.playsToWin, budget) / count;
        found.meanLines +=
            static_cast<double>(result.won ? std::min(result.fewestLines, kMostLines) : kMostLines) / count;
        if (!result.won) continue;
        ++found.won;
        found.wins.push_back(result.script);
        // Zero stands for no win so far, so the first win is taken as it is; a plain minimum would
        // stay at zero.
        found.fewestLines =
            found.fewestLines == 0 ? result.fewestLines : std::min(found.fewestLines, result.fewestLines);
    }
    return found;
}

// Plays nudged copies of every witness in one call, then averages the witnesses' own win rates.
// Grade's shiftedPlays repeats the total worked out here, so the two must change together.
double Grader::ShiftedWin(int level, const std::vector<InputScript>& witnesses, Random& random,
                          std::ostream& err) const {
    if (witnesses.empty()) return 0;
    // The plays shared out evenly, so each witness weighs the same.
    const std::size_t count = witnesses.size();
    std::vector<InputScript> scripts;
    // The witness each script was made from, by the script's index. The tally below relies on the
    // grades coming back in script order.
    std::vector<std::size_t> owner;
    for (std::size_t w = 0; w < count; ++w) {
        // The remainder goes to the first witnesses: 100 plays over 3 make 34, 33 and 33. With
        // more witnesses than plays each still gets one, so no witness divides by zero below.
        const int plays =
            std::max(1, m_Options.shiftedPlays / static_cast<int>(count) +
                            (w < static_cast<std::size_t>(m_Options.shiftedPlays) % count ? 1 : 0));
        for (int i = 0; i < plays; ++i) {
            scripts.push_back(Shifted(witnesses[w], random, kFingertip));
            owner.push_back(w);
        }
    }
    const auto grades = ScriptJudge::Play(m_Pool, level, scripts, err);
    std::vector<double> won(count, 0), played(count, 0);
    for (std::size_t i = 0; i < grades.size(); ++i) {
        played[owner[i]] += 1;
        won[owner[i]] += grades[i].won ? 1 : 0;
    }
    double mean = 0;
    // A mean of rates rather than a pooled rate: 34 of 34, 0 of 33 and 0 of 33 give one third, not
    // 34 in 100.
    for (std::size_t w = 0; w < count; ++w) mean += won[w] / played[w] / static_cast<double>(count);
    return mean;
}

LevelGrade Grader::Grade(int level, const InputScript* solution, std::ostream& err) const {
    LevelGrade grade;
    grade.level = level;
    const LevelSurvey survey = LevelSurvey::Of(m_Pool, level, err);
    // Seeded from the option seed and the level alone, so a level's grade does not depend on which
    // levels were graded before it.
    Random random(m_Options.seed * 7919ULL + static_cast<std::uint64_t>(level));
    const Searches found = Search(level, survey, err);
    grade.searches = std::max(1, m_Options.searches);
    grade.searchesWon = found.won;
    grade.effort = found.effort;
    grade.meanLines = found.meanLines;
    grade.fewestLines = found.fewestLines;
    std::vector<InputScript> witnesses;
    // The solution is a witness but not a search, so it counts towards shiftedWin and leaves
    // searchesWon, effort and the line counts alone. With no solution and no win, shiftedWin is 0
    // and adds its full 4 points to the difficulty.
    if (solution != nullptr) witnesses.push_back(*solution);
    witnesses.insert(witnesses.end(), found.wins.begin(), found.wins.end());
    grade.witnesses = static_cast<int>(witnesses.size());
    grade.shiftedPlays = witnesses.empty() ? 0 : std::max(m_Options.shiftedPlays, grade.witnesses);
    // Draws from random before the strokes below do; swapping the two would change the grades.
    grade.shiftedWin = ShiftedWin(level, witnesses, random, err);
    std::vector<InputScript> scripts;
    for (int i = 0; i < m_Options.randomPlays; ++i)
        scripts.push_back(RandomStrokes(survey.field, survey.holdSeconds, random));
    grade.randomPlays = static_cast<int>(scripts.size());
    grade.randomWin = WinRate(level, scripts, err);
    grade.difficulty =
        LevelGrade::Difficulty(grade.shiftedWin, grade.randomWin, grade.effort, grade.meanLines);
    return grade;
}

namespace {

// FNV-1a, 64 bits.
class Fingerprint {
public:
    // Successive calls continue one hash, so the boundaries between them leave no trace and the
    // caller must mark them. The cast matters because char may be signed: a sign-extended byte
    // would flip the upper bits and give another digest on another platform.
    void Add(const std::string& bytes) {
        for (const char c : bytes) {
            m_Hash ^= static_cast<unsigned char>(c);
            m_Hash *= 0x100000001b3ULL;
        }
    }
    std::string Hex() const {
        // Sixteen digits, padded with zeros, and the terminator.
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(m_Hash));
        return text;
    }

private:
    std::uint64_t m_Hash = 0xcbf29ce484222325ULL;
};

std::string Percent(double share, int decimals) {
    char text[16];
    std::snprintf(text, sizeof text, "%.*f%%", decimals, share * 100);
    return text;
}

std::string Fixed(double value, int decimals) {
    char text[24];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A scene without its "Screens" node: the panels, buttons and texts there cannot change a grade, so
// redrawing a screen leaves the table of levels current. A scene that does not parse is kept whole.
std::string WithoutScreens(const std::string& bytes) {
    nlohmann::json scene = nlohmann::json::parse(bytes, nullptr, false);
    if (scene.is_discarded() || !scene.is_object() || !scene.contains("nodes") || !scene["nodes"].is_array())
        return bytes;
    nlohmann::json& nodes = scene["nodes"];
    nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                               [](const nlohmann::json& node) {
                                   // The type is checked first because value() throws on anything
                                   // but an object.
                                   return node.is_object() && node.value("name", "") == "Screens";
                               }),
                nodes.end());
    // Dumping also drops the original whitespace and key order, so reformatting a scene leaves its
    // digest unchanged.
    return scene.dump();
}

} // namespace

std::string LevelTable::ContentDigest(const std::string& content) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(content, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), content, ec).generic_string());
    // Directory order is unspecified, so without the sort equal folders could give different
    // digests.
    std::sort(files.begin(), files.end());
    Fingerprint print;
    for (const std::string& name : files) {
        std::ifstream in(fs::path(content) / name, std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (name.starts_with("scenes/")) bytes = WithoutScreens(bytes);
        // The name's end and the length mark where each file begins. Without them a file "a"
        // holding "bc" and a file "ab" holding "c" would hash alike. The size is taken after the
        // screens are removed, so it does not betray them.
        print.Add(name + '\0' + std::to_string(bytes.size()) + '\0');
        print.Add(bytes);
    }
    return print.Hex();
}

// Returns what stands between the backticks after the first label, the form Text writes. A file
// that cannot be opened, a missing label or a missing closing backtick gives an empty string.
std::string LevelTable::DigestOf(const std::string& file) {
    std::ifstream in(file);
    const std::string label = kDigestLabel;
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(label + "`");
        if (at == std::string::npos) continue;
        const std::size_t from = at + label.size() + 1, to = line.find('`', from);
        return to == std::string::npos ? std::string() : line.substr(from, to - from);
    }
    return {};
}

bool LevelTable::Write(const std::string& file, const std::string& content,
                       const std::vector<LevelGrade>& grades, const std::vector<Chapter>& chapters) {
    std::ofstream out(file, std::ios::trunc);
    out << Text(content, grades, chapters);
    // Flushing brings out a late write error, such as a full disk, before the result is taken; a
    // failed open also ends up false here.
    return static_cast<bool>(out.flush());
}

std::string LevelTable::Text(const std::string& content, const std::vector<LevelGrade>& grades,
                             const std::vector<Chapter>& chapters) {
    std::ostringstream md;
    md << "# Levels\n\n"
          "Written, with `docs/difficulty.png` and the pictures in `docs/levels/`, by `scripts/level-docs`\n"
          "(`brimful-sim grade --all --markdown docs/levels.md --plot docs/difficulty.png` and\n"
          "`brimful --screenshot docs/levels/level-NN.png --level N --size 180x320 --frames 30`); the test "
          "suite\n"
          "fails once the content no longer has the digest below.\n\n"
          "Each level is searched by the solver from fixed seeds for a fixed number of plays.\n"
          "*Fingertip* is how often the winning scripts (the level's solution and each search's win) still "
          "win\n"
          "with every line end moved up to 0.3 units, averaged over them; *scribble* how often one to three\n"
          "random strokes win; *effort* how long the searches took to a first win, 0 (at once) to 1 (not\n"
          "within their plays); *lines* the fewest lines of each search's wins, averaged (3 for a search\n"
          "without a win; - when none won); *difficulty* 0 (anyone wins) to 10.\n\n"
       << kDigestLabel << "`" << ContentDigest(content) << "`\n\n"
       << "![difficulty by level](difficulty.png)\n\n"
          "| Level | Picture | Fingertip | Scribble | Effort | Lines | Difficulty | Note |\n"
          "|---:|:---:|---:|---:|---:|---:|---:|---|\n";
    for (const LevelGrade& g : grades) {
        // A chapter's row goes just above its first level, and is left out when that level is not
        // among the grades.
        for (const Chapter& chapter : chapters)
            if (chapter.firstLevel == g.level) md << "| **" << chapter.name << "** ||||||||\n";
        char name[32];
        std::snprintf(name, sizeof name, "level-%02d", g.level);
        // The number is padded to two digits, so level 7 reads level-07.json. A missing or
        // malformed file only leaves the note empty.
        std::ifstream in(content + "/levels/" + name + ".json");
        const nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        const std::string note = level.is_object() ? level.value("note", std::string()) : std::string();
        // Scribble wins get a decimal because they are rare: at 200 plays one win is 0.5%, which
        // whole percents would blur.
        md << "| " << g.level << " | ![level " << g.level << "](levels/" << name << ".png) | "
           << Percent(g.shiftedWin, 0) << " | " << Percent(g.randomWin, 1) << " | " << Fixed(g.effort, 2)
           << " | " << (g.searchesWon > 0 ? Fixed(g.meanLines, 1) : "-") << " | " << Fixed(g.difficulty, 1)
           << " | " << note << " |\n";
    }
    return md.str();
}

} // namespace brimful
