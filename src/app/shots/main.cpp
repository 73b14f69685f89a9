// brimful-shots: the documentation's screenshots of the real game, taken without a display, and the
// button layout that the desktop end-to-end run presses.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "app/shots/DocShots.h"
#include "app/shots/IntroShots.h"
#include "app/shots/LayoutReport.h"
#include "app/shots/ShotRig.h"

namespace {

using namespace brimful;

// Used when no --font is given, and it only matters for taking shots, since PrintLayout opens no
// ShotRig.
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kUsage =
    "usage: brimful-shots [--out DIR] [--only NAME] [--font FILE]\n"
    "           writes DIR/screenshots/{boot,hud,win-leaderboard,lose,settings-open,level-map,\n"
    "           level-map-chapters,pause,shop,ending,saw-hit,wall-hit,transition,piece-intro,rail-gate,\n"
    "           rail-saws,line-fading,three-stars,title,shop-page-{2,3,4},shop-styles-in-play,hint-ghost,\n"
    "           skip-offer,map-help-marks,win-share-code}.png and DIR/levels.png (DIR defaults to the\n"
    "           repository's docs/; NAME is one of boot title hud win lose settings levels map chapters\n"
    "           pause hits shop styles ending lines stars transition intro help)\n"
    "       brimful-shots --print-layout [--size WxH]\n"
    "           where the game's buttons and world fall in a window of that size (default 450x800)\n";

// Splits at the first 'x', so "450x800" gives 450 and 800, while "450x800x2" fails because "800x2"
// is not wholly a number. A false return may leave out.x already changed; main exits in that case,
// so the half-read size is never used.
bool ParseSize(std::string_view text, Vec2Int& out) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto parse = [](std::string_view t, int& v) {
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // from_chars stops at the first character it cannot use, so the end test is what refuses
        // "800px". An empty half fails through ec, and the limits of 16 and 8192 are both allowed.
        return ec == std::errc() && end == t.data() + t.size() && v >= 16 && v <= 8192;
    };
    return parse(text.substr(0, x), out.x) && parse(text.substr(x + 1), out.y);
}

// Boots level 1 and reports on the scene that results, without a renderer or framebuffer. The exit
// status tells the failures apart: 2 when the content does not open, with each fault on stderr,
// and 1 when the scene does not boot. Only the layout goes to stdout, so a program reading it
// never meets an error message there.
int PrintLayout(Vec2Int window) {
    GameRuntime::Options options;
    options.memoryStore = true;
    GameRuntime runtime(options, nullptr, nullptr);
    ContentReport report;
    if (!runtime.Open(report)) {
        for (const auto& fault : report.Faults()) std::fprintf(stderr, "%s\n", report.Format(fault).c_str());
        return 2;
    }
    PlaySession session(runtime);
    if (!session.Boot(1)) {
        std::fprintf(stderr, "brimful-shots: the game scene did not load\n");
        return 1;
    }
    LayoutReport::Print(*runtime.GetEngine().CurrentScene(), window, stdout);
    return 0;
}

// Works in a fixed order: folder, rig, then the shots in table order. The first failure ends the
// run with status 1, and the pictures saved before it stay on disk. An unknown name is found out
// only at the end, after the rig has opened.
int TakeShots(const std::string& outDir, const std::string& only, const std::string& font) {
    std::error_code ec;
    // Makes outDir as well when it is missing. A folder that already exists is not an error, so
    // repeated runs write into the same place.
    std::filesystem::create_directories(outDir + "/screenshots", ec);
    if (ec) {
        std::fprintf(stderr, "brimful-shots: cannot make %s/screenshots: %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    ShotRig rig;
    std::string error;
    if (!rig.Open(font, error)) {
        std::fprintf(stderr, "brimful-shots: %s\n", error.c_str());
        return 1;
    }
    DocShots shots(rig, BRIMFUL_CONTENT_DIR, outDir);
    struct Shot {
        const char* name;
        bool (DocShots::*take)();
    };
    // The names are what --only is compared with, exactly and by case. kUsage lists them by hand,
    // so a new entry has to be added there too. "intro" is absent because IntroShots takes those
    // pictures further down.
    const Shot all[] = {{"boot", &DocShots::Boot},
                        {"title", &DocShots::Title},
                        {"hud", &DocShots::Hud},
                        {"win", &DocShots::Win},
                        {"lose", &DocShots::Lose},
                        {"settings", &DocShots::Settings},
                        {"levels", &DocShots::Levels},
                        {"map", &DocShots::LevelMap},
                        {"chapters", &DocShots::LevelMapChapters},
                        {"pause", &DocShots::Pause},
                        {"hits", &DocShots::Hits}, // saw-hit.png and wall-hit.png
                        {"shop", &DocShots::Shop},
                        {"ending", &DocShots::Ending},
                        {"styles", &DocShots::StylesInPlay},
                        {"lines", &DocShots::LineFading},
                        {"stars", &DocShots::ThreeStars},
                        {"transition", &DocShots::Transition},
                        {"help", &DocShots::Help}}; // hint-ghost, skip-offer, map-help-marks, win-share-code
    int taken = 0;
    for (const Shot& shot : all) {
        if (!only.empty() && only != shot.name) continue;
        if (!(shots.*shot.take)()) {
            std::fprintf(stderr, "brimful-shots: %s: %s\n", shot.name, shots.Error().c_str());
            return 1;
        }
        std::printf("%s\n", shot.name);
        ++taken;
    }
    if (only.empty() || only == "intro") {
        // TakeAll returns a status instead of a bool, and any value but 0 becomes the exit status
        // of the program.
        if (const int failed = IntroShots(rig, BRIMFUL_CONTENT_DIR, outDir).TakeAll(); failed != 0)
            return failed;
        ++taken;
    }
    // Without --only the loop has counted shots by now, so zero means that the given name matched
    // neither the table nor "intro".
    if (taken == 0) {
        std::fprintf(stderr, "brimful-shots: no shot is called '%s'\n%s", only.c_str(), kUsage);
        return 2;
    }
    return 0;
}

} // namespace

// Reads the arguments from left to right; a repeated option keeps its last value, and --help ends
// the run as soon as it is reached. The size is checked wherever it appears but only reaches
// PrintLayout, just as the folder, name and font only reach TakeShots.
int main(int argc, char** argv) {
    std::string out = std::string(BRIMFUL_CONTENT_DIR) + "/../docs";
    std::string only, font = kDefaultFont;
    Vec2Int size{450, 800};
    bool layout = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--print-layout") {
            layout = true;
            continue;
        }
        // Past this test the argument is one of the four options that take a value and a value
        // follows it, so the read of argv[++i] stays in bounds.
        if (i + 1 >= argc || (arg != "--out" && arg != "--only" && arg != "--font" && arg != "--size")) {
            std::fprintf(stderr, "brimful-shots: unknown or incomplete argument '%s'\n%s", argv[i], kUsage);
            return 2;
        }
        const std::string_view value = argv[++i];
        if (arg == "--out") out = value;
        if (arg == "--only") only = value;
        if (arg == "--font") font = value;
        if (arg == "--size" && !ParseSize(value, size)) {
            std::fprintf(stderr, "brimful-shots: bad size '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    return layout ? PrintLayout(size) : TakeShots(out, only, font);
}
