// Feeds arbitrary bytes to the script file reader (the file's level and version, then the engine's
// script). A script it accepts must be written out and read back to the same script, and its player
// must finish it in the frames it says it needs.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/common/ScriptFile.h"
#include "platform/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/input/TouchSource.h"
#include "platform/json/StrictJson.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"

using brimful::InputScript;
using brimful::LevelScript;
using brimful::ScriptFile;

namespace {

bool Same(const InputScript& a, const InputScript& b) {
    if (a.note != b.note || a.steps.size() != b.steps.size()) return false;
    for (std::size_t i = 0; i < a.steps.size(); ++i) {
        const auto &x = a.steps[i], &y = b.steps[i];
        if (x.kind != y.kind || x.seconds != y.seconds || x.points.size() != y.points.size()) return false;
        for (std::size_t k = 0; k < x.points.size(); ++k)
            if (!(x.points[k] == y.points[k])) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brimful::ContentReport report;
    const auto j = brimful::StrictJson::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                              "fuzz.json", report);
    if (!j) {
        if (report.Ok()) std::abort(); // a refusal always says why
        return 0;
    }
    LevelScript kept;
    if (!ScriptFile::Parse(*j, "fuzz.json", kept, report)) {
        if (report.Ok()) std::abort();
        return 0;
    }
    const InputScript& script = kept.script;
    // Written out (and through the text, as a file would be) and read back: the same script.
    const std::string written = ScriptFile::Text(kept);
    brimful::ContentReport again;
    const auto reread = brimful::StrictJson::Parse(written, "written.json", again);
    LevelScript copy;
    if (!reread || !ScriptFile::Parse(*reread, "written.json", copy, again) || copy.level != kept.level ||
        !Same(script, copy.script))
        std::abort();
    // Short scripts are also played: the player ends within the frames it predicts.
    if (script.TotalSeconds() <= 30) {
        static brimful::Engine engine;
        static brimful::Scene scene(engine, "fuzz");
        const auto& camera = scene.Get<brimful::Camera>();
        const long frames = brimful::ScriptPlayer::FramesToPlay(script, camera, 1.0f / 60.0f);
        brimful::TouchSource touches;
        brimful::ScriptPlayer player(script, touches, camera);
        for (long i = 0; i < frames; ++i) {
            player.BeforeFrame(1.0f / 60.0f);
            touches.BeginFrame();
            for (int t = 0; t < touches.TouchCount(); ++t) {
                const brimful::Vec2 p = touches.GetTouch(t).position;
                const auto screen = camera.ScreenSize();
                if (!(p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(screen.x) &&
                      p.y <= static_cast<float>(screen.y)))
                    std::abort(); // a finger off the screen
            }
        }
        if (!player.Finished()) std::abort();
    }
    return 0;
}
