// The desktop game: a window with touch and mouse input, or, with --screenshot, one frame rendered
// without a display and written to a PNG file.

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "app/common/ScriptFile.h"
#include "app/common/ShareCodeWriter.h"
#include "app/desktop/DemoScene.h"
#include "core/EventsManager.h"
#include "look/GameLooks.h"
#include "platform/Engine.h"
#include "platform/desktop/DesktopLoop.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/OffscreenContext.h"
#include "platform/desktop/PngFile.h"
#include "platform/desktop/SdlAudioMixer.h"
#include "platform/gl/GlRenderer.h"
#include "platform/gl/OffscreenTarget.h"
#include "platform/gl/PlayfieldViewport.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/input/TouchSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Subscriptions.h"
#include "platform/store/SettingsStore.h"

namespace {

using namespace brimful;

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kUsage =
    "usage: brimful [--save PATH] [--level N] [--font FILE] [--record FILE] [--content DIR]\n"
    "       brimful --code CODE [--save PATH] [--font FILE] [--content DIR]\n"
    "       brimful --screenshot FILE [--level N] [--script FILE] [--frames N] [--size WxH] [--save PATH]\n"
    "               [--timing] [--content DIR]\n"
    "       brimful --demo [--balls N] [--screenshot FILE [--frames N] [--size WxH] [--timing]]\n";

// Exit status when no display can be opened, so scripts can fall back to the headless game.
constexpr int kNoDisplay = 3;

struct Options {
    std::string font = kDefaultFont;
    std::string screenshot;
    std::string save;
    std::string script;
    std::string record;
    std::string code;    // a shared win (or a link holding one) to play back
    std::string content; // a content folder of the designer's; empty: the game's own
    int level = 0;
    int frames = 30;
    Vec2Int size{540, 960};
    int balls = 6;
    bool timing = false;
    bool demo = false;
};

// Accepts only a whole number that fills the text and lies in low to high, both included. "30f"
// fails because reading stops at the f, and a number too big for int fails through ec. On failure
// out keeps its old value.
bool ParseInt(std::string_view text, int low, int high, int& out) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a whole number. A good width is stored even when the height then fails, so out is meaningful
// only after true.
bool ParseSize(std::string_view text, Vec2Int& out) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    return ParseInt(text.substr(0, x), 16, 8192, out.x) && ParseInt(text.substr(x + 1), 16, 8192, out.y);
}

// False with a message on standard error when the arguments are not understood.
bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
        if (arg == "--timing") {
            o.timing = true;
            continue;
        }
        if (arg == "--demo") {
            o.demo = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if (arg != "--screenshot" && arg != "--frames" && arg != "--size" && arg != "--font" &&
            arg != "--balls" && arg != "--save" && arg != "--level" && arg != "--script" &&
            arg != "--record" && arg != "--content" && arg != "--code") {
            std::fprintf(stderr, "brimful: unknown argument '%s'\n%s", argv[i], kUsage);
            return false;
        }
        if (!hasValue || value.empty()) {
            std::fprintf(stderr, "brimful: %s needs a value\n%s", argv[i], kUsage);
            return false;
        }
        ++i;
        bool ok = true;
        if (arg == "--screenshot") o.screenshot = value;
        if (arg == "--font") o.font = value;
        if (arg == "--save") o.save = value;
        if (arg == "--script") o.script = value;
        if (arg == "--record") o.record = value;
        if (arg == "--code") o.code = value;
        if (arg == "--content") o.content = value;
        if (arg == "--level") ok = ParseInt(value, 1, 100000, o.level);
        if (arg == "--frames") ok = ParseInt(value, 1, 100000, o.frames);
        if (arg == "--balls") ok = ParseInt(value, 0, 20000, o.balls);
        if (arg == "--size") ok = ParseSize(value, o.size);
        if (!ok) {
            std::fprintf(stderr, "brimful: bad value '%s' for %s\n%s", argv[i], argv[i - 1], kUsage);
            return false;
        }
    }
    if (!o.script.empty() && o.screenshot.empty()) {
        std::fprintf(stderr, "brimful: --script goes with --screenshot\n%s", kUsage);
        return false;
    }
    if (!o.record.empty() && (!o.screenshot.empty() || o.demo)) {
        std::fprintf(stderr, "brimful: --record goes with the game in a window\n%s", kUsage);
        return false;
    }
    if (!o.code.empty() && (!o.screenshot.empty() || o.demo || !o.record.empty() || o.level > 0)) {
        std::fprintf(stderr, "brimful: --code goes with the game in a window, at the code's level\n%s",
                     kUsage);
        return false;
    }
    if (o.timing && o.screenshot.empty()) {
        std::fprintf(stderr, "brimful: --timing goes with --screenshot\n%s", kUsage);
        return false;
    }
    return true;
}

// Takes a copy, so sorting leaves the caller's samples in order. With an even count it returns the
// upper of the two middle values: of four samples, the third smallest.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The game's runtime with the store the options name; false (with a message) when content is bad.
bool OpenGame(const Options& o, bool memoryByDefault, AudioMixer* audio,
              std::unique_ptr<GameRuntime>& runtime) {
    GameRuntime::Options options;
    if (!o.content.empty()) options.contentRoot = o.content;
    options.savePath = o.save;
    options.memoryStore = memoryByDefault && o.save.empty();
    runtime = std::make_unique<GameRuntime>(options, audio, nullptr);
    ContentReport report;
    if (!runtime->Open(report)) {
        for (const auto& fault : report.Faults()) std::fprintf(stderr, "%s\n", report.Format(fault).c_str());
        return false;
    }
    return true;
}

int RunScreenshot(const Options& o) {
    OffscreenContext context;
    std::string error;
    if (!context.Create(error)) {
        std::fprintf(stderr, "brimful: %s\n", error.c_str());
        return 1;
    }
    GlRenderer renderer;
    RegisterGameLooks(renderer.Looks());
    OffscreenTarget target;
    if (!renderer.Init(o.font, error) || !target.Create(o.size, error)) {
        std::fprintf(stderr, "brimful: %s\n", error.c_str());
        return 1;
    }
    target.Bind();
    Engine demoEngine;
    TouchSource demoTouches;
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<PlaySession> session;
    std::unique_ptr<ScriptPlayer> player;
    InputScript script;
    Engine* engineInUse = &demoEngine;
    if (o.demo) {
        demoEngine.SetTouches(demoTouches);
        demoEngine.ReplaceScene(DemoScene::Build(demoEngine, o.balls));
    } else {
        if (!OpenGame(o, true, nullptr, runtime)) return 2;
        if (!o.script.empty() && !ScriptFile::Load(o.script, script, std::cerr)) return 2;
        session = std::make_unique<PlaySession>(*runtime);
        // A picture of a level without a script shows it as a player arriving there meets it.
        if (o.script.empty()) session->ShowPieceIntros();
        if (!session->Boot(o.level)) {
            std::fprintf(stderr, "brimful: the game scene did not load\n");
            return 1;
        }
        engineInUse = &runtime->GetEngine();
        // The game plays on the picture's screen from the first frame, as it would in a window of that shape.
        PlayfieldViewport::Apply(*engineInUse->CurrentScene(), PlayfieldViewport::Fill(o.size));
        player = std::make_unique<ScriptPlayer>(script, runtime->Touches(),
                                                engineInUse->CurrentScene()->Get<Camera>());
    }
    Engine& engine = *engineInUse;

    using Clock = std::chrono::steady_clock;
    std::vector<double> update, build, submit, finish;
    for (int i = 0; i < o.frames; ++i) {
        if (player) player->BeforeFrame(1.0f / 60.0f);
        const auto before = Clock::now();
        engine.Frame(1.0f / 60.0f);
        update.push_back(std::chrono::duration<double>(Clock::now() - before).count());
        if (!o.timing && i + 1 < o.frames) continue;
        renderer.Render(*engine.CurrentScene(), o.size);
        const double finished = renderer.Finish();
        build.push_back(renderer.LastFrame().buildSeconds);
        submit.push_back(renderer.LastFrame().submitSeconds);
        finish.push_back(finished);
    }
    if (o.timing) {
        const auto& last = renderer.LastFrame();
        std::printf("frames %d, %dx%d, %d items, %d quads, %d draw calls\n", o.frames, o.size.x, o.size.y,
                    last.items, last.quads, last.drawCalls);
        std::printf("median per frame: update %.3f ms, build %.3f ms, submit %.3f ms, glFinish %.3f ms\n",
                    Median(update) * 1e3, Median(build) * 1e3, Median(submit) * 1e3, Median(finish) * 1e3);
    }
    std::vector<std::uint8_t> pixels;
    renderer.ReadPixels(o.size, pixels);
    if (!PngFile::Write(o.screenshot, o.size, pixels, error)) {
        std::fprintf(stderr, "brimful: %s\n", error.c_str());
        return 1;
    }
    renderer.Shutdown();
    target.Release();
    return 0;
}

// The level the game is about to play, for the recorded script; 0 when the store does not say.
int CurrentLevel(GameRuntime& runtime) {
    // A negative stored value also becomes 0.
    return std::max(0, runtime.Store().GetInt("CurrentLevel"));
}

int RunWindow(const Options& o) {
    // Made first and gone last: the game's sound sources forget themselves in it as they go.
    SdlAudioMixer audio;
    std::unique_ptr<GameRuntime> runtime;
    // A shared win is judged before anything opens; it plays on a save of its own unless --save says.
    ShareLink::Opened shared;
    if (!o.code.empty()) {
        shared = ShareLink::Open(o.code, o.content.empty() ? std::string(BRIMFUL_CONTENT_DIR) : o.content);
        if (!shared.Ok()) {
            std::fprintf(stderr, "brimful: --code: %s\n", shared.message.c_str());
            return 2;
        }
    }
    if (!o.demo && !OpenGame(o, !o.code.empty(), &audio, runtime)) return 2;
    DesktopWindow window;
    std::string error;
    if (!window.Open("Brimful", {450, 800}, error)) {
        std::fprintf(stderr, "brimful: %s\n", error.c_str());
        return kNoDisplay;
    }
    // Sound once there is a window to play in; a machine without any plays silently.
    if (!o.demo && !audio.Open())
        std::fprintf(stderr, "brimful: playing without sound (%s)\n", audio.Error().c_str());
    GlRenderer renderer;
    RegisterGameLooks(renderer.Looks());
    if (!renderer.Init(o.font, error)) {
        std::fprintf(stderr, "brimful: %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    if (o.demo) {
        Engine engine;
        TouchSource touches;
        engine.SetTouches(touches);
        engine.ReplaceScene(DemoScene::Build(engine, o.balls));
        DesktopLoop(engine, touches, window, renderer).Run();
        engine.ReplaceScene(nullptr);
    } else {
        // The session hears the level's outcome on the bus, so it lives as long as the game does.
        PlaySession session(*runtime);
        // A win's share code is drawn on its panel; printed too, so the player can copy it.
        runtime->ShareWriter().OnCodeWritten([](const std::string& code) {
            std::printf("brimful: this win's share code: %s\n", code.c_str());
            std::fflush(stdout);
        });
        InputRecorder recorder;
        Subscriptions recorderStops; // released before the recorder goes
        DesktopLoop loop(runtime->GetEngine(), runtime->Touches(), window, renderer);
        const bool recording = !o.record.empty();
        int recordedLevel = 0;
        std::optional<ScriptPlayer> player;
        Subscriptions playbackEnds; // released before the player goes
        if (!o.code.empty()) {
            // The shared win plays from its level's start exactly as the simulator plays it; once
            // the level is decided the player has the game.
            if (!session.Boot(shared.win.level)) {
                std::fprintf(stderr, "brimful: the game scene did not load\n");
                return 1;
            }
            player.emplace(shared.win.script, runtime->Touches(),
                           runtime->GetEngine().CurrentScene()->Get<Camera>());
            loop.SetScriptPlayer(&*player);
            EventsManager& bus = *EventsManager::Instance;
            DesktopLoop* l = &loop;
            playbackEnds.Add(bus.LevelWon(),
                             Delegate<void(int, int)>([l](int, int) { l->SetScriptPlayer(nullptr); }));
            playbackEnds.Add(bus.LevelLost(), Delegate<void()>([l] { l->SetScriptPlayer(nullptr); }));
            std::printf("brimful: playing the shared win of level %d\n", shared.win.level);
        } else if (o.level > 0 || recording) {
            // Designers start at a level: boot without drawing, then play from the game scene, with
            // the cards of the levels before it seen and its own still to meet. A recording starts
            // there too with every card seen, as the simulator's replay does, so it replays alike.
            if (!recording) session.ShowPieceIntros();
            if (!session.Boot(o.level)) {
                std::fprintf(stderr, "brimful: the game scene did not load\n");
                return 1;
            }
        } else {
            runtime->StartAtBoot();
        }
        if (recording) {
            recordedLevel = CurrentLevel(*runtime);
            // The replay ends when the level is decided; so does the recording.
            EventsManager& bus = *EventsManager::Instance;
            InputRecorder* r = &recorder;
            recorderStops.Add(bus.LevelWon(), Delegate<void(int, int)>([r](int, int) { r->Stop(); }));
            recorderStops.Add(bus.LevelLost(), Delegate<void()>([r] { r->Stop(); }));
            loop.SetRecorder(&recorder);
        }
        loop.Run();
        if (recording) {
            recorder.Stop();
            if (ScriptFile::Save(o.record, {recordedLevel, recorder.Script()})) {
                std::printf("brimful: recorded %zu steps of level %d to %s\n", recorder.StepCount(),
                            recordedLevel, o.record.c_str());
            } else {
                std::fprintf(stderr, "brimful: cannot write %s\n", o.record.c_str());
                status = 1;
            }
        }
        runtime.reset();
    }
    renderer.Shutdown();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    // Bad arguments share status 2 with bad content.
    if (!Parse(argc, argv, options)) return 2;
    return options.screenshot.empty() ? RunWindow(options) : RunScreenshot(options);
}
