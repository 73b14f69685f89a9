/*
 * Makes new levels by mirroring and nudging the pieces of existing ones, and keeps those that
 * prove solvable and suitably hard. Compose edits a level's JSON; Run puts each result in a
 * scratch copy of the content as level 1, opens a fresh pool on it, solves it, grades it and
 * filters by the grade. A level that passes is written to the output folder with its solution and
 * grade. Progress goes out as JSON lines, followed by a plain count of the levels kept.
 */
#include "app/sim/LevelComposer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/common/ScriptFile.h"
#include "app/sim/Grader.h"
#include "app/sim/OutputFile.h"
#include "app/sim/PlayPool.h"
#include "app/sim/ScratchFolder.h"
#include "app/sim/Simulator.h"
#include "app/sim/Solver.h"
#include "platform/Random.h"

namespace brimful {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Pieces stay clear of the side walls, and cups above the hint line at the foot of the screen.
constexpr float kInnerHalfWidth = 3.3f, kCupHalfWidth = 3.3f;
// Cannons stay within 2.5..6.0 and cups within -6.4..-3.0, so a cannon is placed above every cup
// however the nudges fall.
constexpr float kTopBand = 2.5f, kBottomBand = -3.0f, kTop = 6.0f, kBottom = -6.4f;
// At the grader's default of 200 random plays, 10 wins still pass and 11 do not.
constexpr double kMostScribbleWins = 0.05;
// A level whose solution mostly loses to a fingertip's error tests precision, not insight.
constexpr double kLeastFingertipWins = 0.5;

// The frame of a level stays: its side walls, kill zones and drawn-line examples.
bool Moves(const json& piece) {
    // A piece without a template or a position is left in place too, so the position can be read
    // below without a further check.
    const std::string kind = piece.value("template", std::string());
    if (kind == "KillZone" || kind == "DemoLine" || kind.empty() || !piece.contains("position")) return false;
    const float x = piece["position"][0].get<float>();
    // Blocks this far out are the side walls. The absolute value gives the same answer for either
    // side, so mirroring does not matter.
    return !(kind == "Block" && std::fabs(x) >= 4.4f);
}

float Round(float v) {
    return std::round(v * 100.0f) / 100.0f;
}

} // namespace

// Works on a copy, so the base is untouched. The result depends only on the base, its number and
// the state of random; the number is used for the note alone.
json LevelComposer::Compose(const json& base, int baseNumber, Random& random, std::string& note) {
    json level = base;
    // The upper bound is exclusive, so this is an even choice between 0 and 1.
    const bool mirror = random.Range(0, 2) == 1;
    int moved = 0;
    for (json& group : level["children"]) {
        if (group.value("name", std::string()) != "Contents") continue;
        for (json& piece : group["children"]) {
            if (!piece.contains("position")) continue;
            float x = piece["position"][0].get<float>(), y = piece["position"][1].get<float>();
            // Mirroring covers the frame as well as the movable pieces, since the layout only
            // holds together when all of it flips.
            if (mirror) x = -x;
            const std::string kind = piece.value("template", std::string());
            // A mirrored cannon must turn to the other side or it would aim away from its mirrored
            // surroundings. Only a rotation set on the piece itself is negated.
            if (mirror && kind == "Cannon" && piece.contains("set") && piece["set"].contains("Cannon") &&
                piece["set"]["Cannon"].contains("m_ShootingCannonRot"))
                piece["set"]["Cannon"]["m_ShootingCannonRot"] =
                    -piece["set"]["Cannon"]["m_ShootingCannonRot"].get<float>();
            if (Moves(piece)) {
                // Clamped after the nudge, so a piece taken to 3.5 ends at 3.3. A base piece that
                // started outside its limits is pulled inside as well.
                x = std::clamp(x + random.Range(-kMove, kMove), -kInnerHalfWidth, kInnerHalfWidth);
                y += random.Range(-kMove, kMove);
                if (kind == "Cannon")
                    y = std::clamp(y, kTopBand, kTop);
                else if (kind == "Cup") {
                    y = std::clamp(y, kBottom, kBottomBand);
                    x = std::clamp(x, -kCupHalfWidth, kCupHalfWidth);
                } else
                    y = std::clamp(y, kBottom + 1, kTop);
                ++moved;
            }
            // Written back for pieces that were not nudged too, because mirroring may have changed
            // their x.
            piece["position"] = {Round(x), Round(y)};
        }
    }
    char name[64];
    std::snprintf(name, sizeof name, "Composed from level %d's pieces", baseNumber);
    note = std::string(name) + (mirror ? ", mirrored" : "") + ", " + std::to_string(moved) + " pieces moved.";
    level["note"] = note;
    return level;
}

// Returns 0 when all the wanted levels were kept, 1 when the tries ran out first, and 2 when the
// setup or a write failed.
int LevelGenerator::Run(const Options& options, std::ostream& out, std::ostream& err) {
    // NaN needs its own check: it compares false with everything, so it would pass low > high and
    // then reject every grade.
    if (!std::isfinite(options.low) || !std::isfinite(options.high) || options.low > options.high) {
        err << "brimful-sim: generate: the difficulty band " << options.low << ".." << options.high
            << " holds no difficulty\n";
        return 2;
    }
    const Simulator sim(options.content);
    const int levels = sim.LevelCount();
    // Bases are drawn from level 3 up, so with fewer levels the range would be empty.
    if (levels < 3) {
        err << "brimful-sim: generate: " << options.content << " has no level to compose from\n";
        return 2;
    }
    // The levels are written where they are said to be, or not at all: the folder is checked first.
    const std::string refusal = OutputFile::PrepareFolder(options.outDir);
    if (!refusal.empty()) {
        err << "brimful-sim: generate: --out: " << refusal << "\n";
        return 2;
    }
    // A private copy of the content in which the level on trial takes the first level's place.
    const ScratchFolder scratch("brimful-generate");
    const fs::path work = scratch.Path() / "content";
    std::error_code ec;
    // The error code form reports a failed copy instead of throwing; the next check covers both
    // that and a missing scratch folder.
    if (!scratch.Path().empty()) fs::copy(options.content, work, fs::copy_options::recursive, ec);
    if (scratch.Path().empty() || ec) {
        err << "brimful-sim: generate: cannot copy the content: "
            << (ec ? ec.message() : "no temporary folder") << "\n";
        return 2;
    }
    Random random(options.seed);
    int kept = 0;
    // Ten tries for each wanted level unless told otherwise: 5 wanted levels allow 50 tries.
    const int tries = options.tries > 0 ? options.tries : options.count * 10;
    for (int t = 0; t < tries && kept < options.count; ++t) {
        // The first two levels are tutorials: their pieces teach, they are no kit.
        const int baseNumber = random.Range(3, levels + 1);
        char baseName[32];
        std::snprintf(baseName, sizeof baseName, "level-%02d.json", baseNumber);
        std::ifstream in(fs::path(options.content) / "levels" / baseName);
        const json base = json::parse(in, nullptr, false);
        // An unreadable base uses up its try and prints no line.
        if (!base.is_object()) continue;
        std::string note;
        json level = LevelComposer::Compose(base, baseNumber, random, note);
        level["name"] = "Level01"; // the place the game scene's level list gives it
        std::string error;
        if (!OutputFile::Write((work / "levels" / "level-01.json").string(), level.dump(1) + "\n", error)) {
            err << "brimful-sim: generate: " << error << "\n";
            return 2;
        }
        // The copied solution belongs to the level just replaced. On later tries it is already
        // gone, which remove does not treat as an error.
        fs::remove(work / "solutions" / "level-01.json", ec);

        json line = {{"try", t}, {"base", baseNumber}};
        std::ostringstream faults;
        // Built anew for each try, after the level file is written, because the content on disk
        // has changed.
        PlayPool pool(work.string(), 1, options.jobs);
        if (!pool.Open(faults)) {
            line["result"] = "breaks the content rules";
            // Keeps the first line of the faults; without a line break the whole text is taken.
            line["fault"] = faults.str().substr(0, faults.str().find('\n'));
            out << line.dump() << "\n";
            continue;
        }
        const LevelSurvey survey = LevelSurvey::Of(pool, 1, err);
        Solver::Options search;
        search.level = 1;
        search.seconds = options.solveSeconds;
        // A different seed for each try, yet the same one when the run is repeated. This search is
        // bounded by solveSeconds, unlike the grader's own.
        search.seed = options.seed + static_cast<std::uint64_t>(t);
        const Solver::Result solved = Solver(pool, survey).Solve(search, err);
        if (!solved.won) {
            line["result"] = "unsolved";
            out << line.dump() << "\n";
            continue;
        }
        Grader::Options measure;
        // One seed for all tries, so the candidates are graded under the same conditions and can
        // be compared.
        measure.seed = options.seed;
        measure.solveSeconds = options.solveSeconds;
        LevelGrade grade = Grader(pool, measure).Grade(1, &solved.script, err);
        line["grade"] = json::parse(grade.Json());
        // Compares the unrounded difficulty: with a band up to 6, a grade of 6.004 is outside
        // although its line shows 6.0.
        const bool inBand = grade.difficulty >= options.low && grade.difficulty <= options.high;
        if (!inBand || grade.randomWin > kMostScribbleWins || grade.shiftedWin < kLeastFingertipWins) {
            // Only the first failing test is named, the band before scribbling and scribbling
            // before precision.
            line["result"] = !inBand                               ? "outside the band"
                             : grade.randomWin > kMostScribbleWins ? "won by scribbling"
                                                                   : "a test of precision";
            out << line.dump() << "\n";
            continue;
        }
        char stem[64];
        // Numbered by levels kept, not by tries, so the names have no gaps. A second run with the
        // same seed and folder uses the same names again.
        std::snprintf(stem, sizeof stem, "gen-%llu-%02d", static_cast<unsigned long long>(options.seed),
                      kept + 1);
        const fs::path dir(options.outDir);
        json keptLevel = level;
        char designer[256];
        // This text replaces the note from Compose and starts with it; snprintf cuts it to fit the
        // buffer.
        std::snprintf(designer, sizeof designer,
                      "%s Solved with %d lines; fingertip %.0f%%, scribble %.1f%%, difficulty %.1f.",
                      note.c_str(), static_cast<int>(solved.best.lines.size()), grade.shiftedWin * 100,
                      grade.randomWin * 100, grade.difficulty);
        keptLevel["note"] = designer;
        keptLevel["name"] = stem; // renamed for its place when it is added to the level list
        // The level goes last: a level file in the folder always has its solution and grade beside it.
        const std::string file = (dir / (std::string(stem) + ".json")).string();
        // The chain stops at the first failure, which is what keeps the level file from appearing
        // without the other two.
        const bool written = OutputFile::Write((dir / (std::string(stem) + "-solution.json")).string(),
                                               ScriptFile::Text({1, solved.script}), error) &&
                             OutputFile::Write((dir / (std::string(stem) + "-grade.json")).string(),
                                               grade.Json() + "\n", error) &&
                             OutputFile::Write(file, keptLevel.dump(1) + "\n", error);
        if (!written) {
            err << "brimful-sim: generate: " << error << "\n";
            out << kept << " kept of " << options.count << " wanted\n";
            return 2;
        }
        line["result"] = "kept";
        line["file"] = file;
        out << line.dump() << "\n";
        // Raised only once all three files are written, so the count never includes a partly
        // written level.
        ++kept;
    }
    out << kept << " kept of " << options.count << " wanted\n";
    return kept == options.count ? 0 : 1;
}

} // namespace brimful
