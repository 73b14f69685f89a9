// The pictures of help with a level: a hint's ghost line, the skip offer, the map's marks and the
// win panel's share code.
#include <string>

#include "app/shots/DocShots.h"
#include "core/EventsManager.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiImage.h"
#include "screens/LostUIPanel.h"
#include "screens/WinUIPanel.h"

namespace brimful {

namespace {
constexpr long kHelpPlayLimit = 60L * 60 * 3;

InputScript PressOnly() {
    InputScript script;
    InputScript::Step press;
    press.kind = InputScript::Step::Kind::Press;
    press.points.push_back({0, -1});
    press.seconds = 30;
    script.steps.push_back(press);
    return script;
}
} // namespace

bool DocShots::Help() {
    {
        // Level 2 with the first line of its solution bought: the ghost to draw over.
        Game game;
        if (!Start(2, false, game)) return false;
        game.runtime->Store().SetInt("LevelHints2", 1);
        EventsManager::Instance->OnCoinsChanged(); // the hints show what the store now holds
        Frames(game, 40);
        if (!Save(game, "screenshots/hint-ghost.png")) return false;
    }
    {
        // Level 2 lost a third time: the lose panel offers the chapter's free skip beside a hint.
        Game game;
        if (!Start(2, true, game)) return false;
        game.runtime->Store().SetInt("LevelLosses2", 2);
        const InputScript press = PressOnly();
        if (!PlayUntil(game, &press, kHelpPlayLimit, [&] { return game.session->Decided(); }) ||
            game.session->Won())
            return Fail("holding fire with no line did not lose level 2");
        game.session->LiftFingers();
        const LostUIPanel* panel = game.CurrentScene().FindComponent<LostUIPanel>();
        if (!PlayUntil(game, nullptr, 600, [&] { return panel->m_OpacityGroup->Alpha() >= 1.0f; }))
            return Fail("the lose panel never faded in");
        if (!Save(game, "screenshots/skip-offer.png")) return false;
    }
    {
        // Six levels in: level 1 won within par, level 2 with a hint, level 4 skipped.
        Game game;
        if (!Start(6, false, game)) return false;
        SettingsStore& store = game.runtime->Store();
        const int stars[] = {3, 2, 3, 0, 1};
        const int scores[] = {24, 31, 58, -1, 40};
        for (int level = 1; level <= 5; ++level) {
            if (scores[level - 1] < 0) continue;
            store.SetInt("LevelBestStars" + std::to_string(level), stars[level - 1]);
            store.SetInt("LevelBestScore" + std::to_string(level), scores[level - 1]);
        }
        store.SetInt("LevelParMet1", 1);
        store.SetInt("LevelParMet3", 1);
        store.SetInt("LevelHintedWin2", 1);
        store.SetInt("LevelSkipped4", 1);
        if (!game.session->Tap("LevelMapUI.Open")) return Fail("no map button to press");
        Frames(game, 5);
        if (!Save(game, "screenshots/map-help-marks.png")) return false;
    }
    // Level 1 won with its one line, its par: the first par, and the win's share code.
    Game game;
    InputScript script;
    if (!LoadSolution(1, script) || !Start(1, true, game)) return false;
    if (!PlayUntil(game, &script, kHelpPlayLimit, [&] { return game.session->Decided(); }) ||
        !game.session->Won())
        return Fail("level 1's solution did not win");
    const WinUIPanel* panel = game.CurrentScene().FindComponent<WinUIPanel>();
    if (!PlayUntil(game, nullptr, 600, [&] { return panel->m_OpacityGroup->Alpha() >= 1.0f; }))
        return Fail("the win panel never faded in");
    Frames(game, 14);
    return Save(game, "screenshots/win-share-code.png");
}

} // namespace brimful
