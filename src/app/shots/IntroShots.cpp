/*
 * Takes three pictures of the game, each from a fresh runtime and session that is booted at one
 * level, run for a fixed number of frames and handed to the shared rig to draw and save. The rig
 * must already be open, because its Capture refuses to draw otherwise. The first picture that
 * fails ends the run with a message on stderr, and pictures saved before it stay on disk.
 */
#include "app/shots/IntroShots.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "app/shots/ShotRig.h"
#include "platform/gl/PlayfieldViewport.h"
#include "platform/scene/Scene.h"

namespace brimful {

IntroShots::IntroShots(ShotRig& rig, std::string contentRoot, std::string outDir)
    : m_Rig(rig), m_ContentRoot(std::move(contentRoot)), m_OutDir(std::move(outDir)) {}

int IntroShots::TakeAll() {
    if (!Take(kFirstSawLevel, true, "screenshots/piece-intro.png")) return 1;
    if (!Take(kGateRailLevel, false, "screenshots/rail-gate.png")) return 1;
    if (!Take(kRailsLevel, false, "screenshots/rail-saws.png")) return 1;
    std::printf("intro\n");
    return 0;
}

bool IntroShots::Take(int level, bool showIntros, const std::string& name) {
    GameRuntime::Options options;
    options.contentRoot = m_ContentRoot;
    options.memoryStore = true;
    GameRuntime runtime(options, nullptr, nullptr);
    ContentReport report;
    if (!runtime.Open(report)) {
        std::fprintf(stderr, "brimful-shots: intro: the content does not load\n");
        return false;
    }
    PlaySession session(runtime);
    if (showIntros) session.ShowPieceIntros();
    if (!session.Boot(level)) {
        std::fprintf(stderr, "brimful-shots: intro: the game scene did not load\n");
        return false;
    }
    Scene& scene = *runtime.GetEngine().CurrentScene();
    // The viewport is fitted to the picture's size, and Save below gets that same size, so the two
    // must change together or the playfield would sit wrongly in the picture.
    PlayfieldViewport::Apply(scene, PlayfieldViewport::Fit(kShotSize));
    // Long enough for the moving pieces to be on their way along their rails.
    for (int i = 0; i < 150; ++i) session.Frame();
    std::string error;
    if (!m_Rig.Save(scene, kShotSize, m_OutDir + "/" + name, error)) {
        std::fprintf(stderr, "brimful-shots: intro: %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

} // namespace brimful
