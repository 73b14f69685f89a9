// The picture of a level entering: the next level part-way through its slide, its pieces still
// dropping into place.

#include "app/shots/DocShots.h"
#include "levels/LevelTransition.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "screens/WinUIPanel.h"

namespace brimful {

namespace {
constexpr long kWinLimit = 60L * 90; // frames: level 1 is decided well within a minute and a half
constexpr int kIntoTheSlide = 6;     // frames after the continue: a fifth of the slide
} // namespace

bool DocShots::Transition() {
    Game game;
    InputScript script;
    if (!LoadSolution(1, script) || !Start(1, true, game)) return false;
    if (!PlayUntil(game, &script, kWinLimit, [&] { return game.session->Decided(); }) || !game.session->Won())
        return Fail("level 1's solution did not win");
    const WinUIPanel* panel = game.CurrentScene().FindComponent<WinUIPanel>();
    if (panel == nullptr || panel->m_OpacityGroup == nullptr) return Fail("no win panel");
    if (!PlayUntil(game, nullptr, 600, [&] { return panel->m_OpacityGroup->Alpha() >= 1.0f; }))
        return Fail("the win panel never faded in");
    if (!game.session->Tap("WinUIPanel.ContinueGame")) return Fail("no continue button to press");
    Frames(game, kIntoTheSlide);
    const LevelTransition* transition = game.CurrentScene().FindComponent<LevelTransition>();
    if (transition == nullptr || !transition->IsRunning()) return Fail("the next level is not entering");
    return Save(game, "screenshots/transition.png");
}

} // namespace brimful
