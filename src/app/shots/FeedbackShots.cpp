// The pictures of hits: a saw cutting balls with its sparks flying, a wall taking hits and breaking.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "app/shots/DocShots.h"
#include "pieces/BreakableWall.h"
#include "pieces/HitFeedback.h"
#include "pieces/Saw.h"
#include "platform/input/InputScript.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {

constexpr long kHitLimit = 60L * 40; // frames: the balls reach the pieces well within this
// Levels with the piece, tried in turn until one shows the hit.
constexpr int kSawLevels[] = {16, 36, 5, 13, 21, 23, 24, 25};
constexpr int kWallLevels[] = {34, 7, 19, 22, 26};

// Bursts of the given feedbacks playing now.
int BurstsPlaying(const std::vector<HitFeedback*>& feedbacks) {
    int playing = 0;
    for (const HitFeedback* f : feedbacks)
        for (const ParticleEffect* burst : f->m_Bursts) playing += burst->IsPlaying() ? 1 : 0;
    return playing;
}

} // namespace

bool DocShots::PlayToHit(std::span<const int> levels, bool (*shows)(const Scene&), const std::string& name) {
    // The level's solution, and holding fire without a line, each played until the hit is seen.
    InputScript press;
    InputScript::Step hold;
    hold.kind = InputScript::Step::Kind::Press;
    hold.points.push_back({0, -2});
    hold.seconds = 10;
    press.steps.push_back(hold);
    for (const int level : levels) {
        InputScript solution;
        if (!LoadSolution(level, solution)) return false;
        for (const InputScript* script : {&solution, &press}) {
            Game game;
            if (!Start(level, true, game)) return false;
            if (!PlayUntil(game, script, kHitLimit, [&] { return shows(game.CurrentScene()); })) continue;
            Frames(game, 7); // the burst well out
            std::printf("%s: level %d\n", name.c_str(), level);
            return Save(game, name);
        }
    }
    return Fail(name + ": no level shows the hit");
}

bool DocShots::Hits() {
    // A saw's sparks flying from two cuts at once; a wall breaking, its debris out.
    const auto sawsCutting = [](const Scene& scene) {
        std::vector<Saw*> saws;
        scene.FindComponents(saws);
        std::vector<HitFeedback*> sparks;
        for (Saw* saw : saws)
            if (saw->m_HitFeedback) sparks.push_back(saw->m_HitFeedback);
        return BurstsPlaying(sparks) >= 2;
    };
    const auto wallBreaking = [](const Scene& scene) {
        std::vector<BreakableWall*> walls;
        scene.FindComponents(walls);
        std::vector<HitFeedback*> debris;
        for (BreakableWall* wall : walls)
            if (wall->m_BreakFeedback) debris.push_back(wall->m_BreakFeedback);
        return BurstsPlaying(debris) >= 1;
    };
    return PlayToHit(kSawLevels, sawsCutting, "screenshots/saw-hit.png") &&
           PlayToHit(kWallLevels, wallBreaking, "screenshots/wall-hit.png");
}

} // namespace brimful
