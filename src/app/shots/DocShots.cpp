#include "app/shots/DocShots.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/ScriptFile.h"
#include "app/shots/ContactSheet.h"
#include "app/shots/ShotRig.h"
#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "input/SplinesDrawer.h"
#include "levels/LevelsManager.h"
#include "levels/PerformanceComparer.h"
#include "platform/desktop/PngFile.h"
#include "platform/gl/PlayfieldViewport.h"
#include "platform/input/ScriptPlayer.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiImage.h"
#include "screens/LoadingManager.h"
#include "screens/LostUIPanel.h"
#include "screens/ShopItem.h"
#include "screens/ShopUI.h"
#include "screens/TitleUI.h"
#include "screens/WinUIPanel.h"

namespace brimful {

namespace {

constexpr float kFrame = PlaySession::kFrameSeconds;
constexpr long kPlayLimit = 60L * 90;          // frames: a level is decided well within a minute and a half
constexpr int kShotLeaderboardSeed = 20261224; // any fixed seed: the same other players every run

} // namespace

DocShots::DocShots(ShotRig& rig, std::string contentRoot, std::string outDir)
    : m_Rig(rig), m_ContentRoot(std::move(contentRoot)), m_OutDir(std::move(outDir)) {}

bool DocShots::Fail(std::string message) {
    m_Error = std::move(message);
    return false;
}

bool DocShots::Open(Game& game) {
    GameRuntime::Options options;
    options.contentRoot = m_ContentRoot;
    options.memoryStore = true;
    game.runtime = std::make_unique<GameRuntime>(options, nullptr, nullptr);
    ContentReport report;
    if (!game.runtime->Open(report)) {
        std::string faults;
        for (const auto& fault : report.Faults()) faults += report.Format(fault) + "\n";
        return Fail("the content does not load:\n" + faults);
    }
    // The other players on the leaderboard come from a seed each install draws once; a fixed one
    // keeps the pictures the same from run to run.
    game.runtime->Store().SetInt("LeaderboardSeed", kShotLeaderboardSeed);
    game.session = std::make_unique<PlaySession>(*game.runtime);
    return true;
}

bool DocShots::Start(int level, bool pressPlay, Game& game) {
    if (!Open(game)) return false;
    if (!game.session->Boot(level)) return Fail("the game scene did not load");
    // Touches are screen pixels: camera and canvas see the picture's playfield from the first frame.
    PlayfieldViewport::Apply(game.CurrentScene(), PlayfieldViewport::Fill(kShotSize));
    Frames(game, 2);
    // A tutorial level starts play by itself and the start button is already out of sight then.
    if (pressPlay) game.session->Tap("StartGameUIPanel.StartGame");
    return true;
}

bool DocShots::LoadSolution(int level, InputScript& script) {
    char name[64];
    std::snprintf(name, sizeof name, "/solutions/level-%02d.json", level);
    const std::string path = m_ContentRoot + name;
    std::ostringstream faults;
    if (ScriptFile::Load(path, script, faults)) return true;
    const std::string first = faults.str().substr(0, faults.str().find('\n'));
    return Fail(first.empty() ? path + ": not a valid script" : first);
}

void DocShots::Frames(Game& game, int count) {
    for (int i = 0; i < count; ++i) game.session->Frame();
}

bool DocShots::PlayUntil(Game& game, const InputScript* script, long limit,
                         const std::function<bool()>& done) {
    std::unique_ptr<ScriptPlayer> player;
    if (script != nullptr)
        player = std::make_unique<ScriptPlayer>(*script, game.runtime->Touches(),
                                                game.CurrentScene().Get<Camera>());
    for (long i = 0; i < limit; ++i) {
        if (done()) return true;
        if (player) player->BeforeFrame(kFrame);
        game.session->Frame();
    }
    return done();
}

bool DocShots::Save(Game& game, const std::string& name) {
    std::string error;
    if (!m_Rig.Save(game.CurrentScene(), kShotSize, m_OutDir + "/" + name, error))
        return Fail(name + ": " + error);
    return true;
}

bool DocShots::Boot() {
    Game game;
    if (!Open(game)) return false;
    game.runtime->StartAtBoot();
    // The boot scene's last frame, its bar as far as the load took it before the game scene came.
    std::vector<std::uint8_t> rgba;
    std::string error;
    bool shown = false;
    for (int i = 0; i < 600; ++i) {
        game.runtime->Frame(kFrame);
        Scene& scene = game.CurrentScene();
        if (scene.FindComponent<LoadingManager>() == nullptr) break;
        if (!m_Rig.Capture(scene, kShotSize, rgba, error)) return Fail("boot.png: " + error);
        shown = true;
    }
    if (!shown) return Fail("the boot scene showed no frame");
    if (!PngFile::Write(m_OutDir + "/screenshots/boot.png", kShotSize, rgba, error))
        return Fail("boot.png: " + error);
    return true;
}

bool DocShots::Hud() {
    // Level 3 in play: the stream through the gate, the cup full, the gauge following the catch.
    Game game;
    InputScript script;
    if (!LoadSolution(3, script) || !Start(3, true, game)) return false;
    PerformanceComparer* comparer = game.CurrentScene().FindComponent<PerformanceComparer>();
    if (comparer == nullptr || comparer->m_ComparerParent == nullptr) return Fail("no performance gauge");
    SceneNode& gauge = *comparer->m_ComparerParent;
    if (!PlayUntil(game, &script, kPlayLimit, [&] { return gauge.ActiveSelf() || game.session->Decided(); }))
        return Fail("level 3 did not fill its cup");
    PlayUntil(game, &script, 4, [&] { return game.session->Decided(); });
    return Save(game, "screenshots/hud.png");
}

bool DocShots::Win() {
    Game game;
    InputScript script;
    if (!LoadSolution(1, script) || !Start(1, true, game)) return false;
    if (!PlayUntil(game, &script, kPlayLimit, [&] { return game.session->Decided(); }) ||
        !game.session->Won())
        return Fail("level 1's solution did not win");
    const WinUIPanel* panel = game.CurrentScene().FindComponent<WinUIPanel>();
    if (panel == nullptr || panel->m_OpacityGroup == nullptr) return Fail("no win panel");
    if (!PlayUntil(game, nullptr, 600, [&] { return panel->m_OpacityGroup->Alpha() >= 1.0f; }))
        return Fail("the win panel never faded in");
    // A quarter of a second into the climb: the list on its way, the player's row grown.
    Frames(game, 14);
    return Save(game, "screenshots/win-leaderboard.png");
}

bool DocShots::Lose() {
    Game game;
    if (!Start(1, true, game)) return false;
    InputScript script;
    InputScript::Step press;
    press.kind = InputScript::Step::Kind::Press;
    press.points.push_back({0, -2});
    press.seconds = 8;
    script.steps.push_back(press);
    if (!PlayUntil(game, &script, kPlayLimit, [&] { return game.session->Decided(); }) || game.session->Won())
        return Fail("holding fire with no line did not lose level 1");
    const LostUIPanel* panel = game.CurrentScene().FindComponent<LostUIPanel>();
    if (panel == nullptr || panel->m_OpacityGroup == nullptr) return Fail("no lose panel");
    if (!PlayUntil(game, nullptr, 600, [&] { return panel->m_OpacityGroup->Alpha() >= 1.0f; }))
        return Fail("the lose panel never faded in");
    return Save(game, "screenshots/lose.png");
}

bool DocShots::Settings() {
    // A level without a tutorial shows the settings until play starts; sound switched off.
    Game game;
    if (!Start(3, false, game)) return false;
    if (!game.session->Tap("SettingsUIPanel.InteractWithBar")) return Fail("no settings button to press");
    Frames(game, 20);
    if (!game.session->Tap("AudioManager.ChangeSoundStatus")) return Fail("no sound button to press");
    Frames(game, 10);
    return Save(game, "screenshots/settings-open.png");
}

bool DocShots::Levels() {
    Game first;
    if (!Start(1, false, first)) return false;
    const LevelsManager* manager = first.CurrentScene().FindComponent<LevelsManager>();
    const int count = manager ? static_cast<int>(manager->m_Levels.size()) : 0;
    if (count == 0) return Fail("no levels");
    first = {};
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count * 1.6))));
    ContactSheet sheet(kTileSize, columns, count, 12);
    std::vector<std::uint8_t> rgba;
    for (int level = 1; level <= count; ++level) {
        Game game;
        if (!Start(level, true, game)) return false;
        Frames(game, 30);
        std::string error;
        if (!m_Rig.Capture(game.CurrentScene(), kTileSize, rgba, error))
            return Fail("level " + std::to_string(level) + ": " + error);
        sheet.Place(level - 1, rgba, level);
    }
    std::string error;
    if (!sheet.Write(m_OutDir + "/levels.png", error)) return Fail("levels.png: " + error);
    return true;
}

bool DocShots::LevelMap() {
    // Five levels in: the first four won with their bests, level 5 current, the rest locked.
    Game game;
    if (!Start(5, false, game)) return false;
    const int stars[] = {3, 2, 3, 1};
    const int scores[] = {24, 31, 58, 40};
    // Through the record, so each best lands under its level's save slot.
    for (int level = 1; level <= 4; ++level)
        PlayerProgression::Instance->RecordLevelBest(level, scores[level - 1], stars[level - 1]);
    if (!game.session->Tap("LevelMapUI.Open")) return Fail("no map button to press");
    Frames(game, 5);
    return Save(game, "screenshots/level-map.png");
}

bool DocShots::Pause() {
    // Level 3 in play, balls in flight, the pause button pressed.
    Game game;
    InputScript script;
    if (!LoadSolution(3, script) || !Start(3, true, game)) return false;
    PlayUntil(game, &script, 150, [] { return false; });
    game.session->LiftFingers();
    Frames(game, 2);
    if (!game.session->Tap("PauseUIPanel.Pause")) return Fail("no pause button to press");
    Frames(game, 5);
    return Save(game, "screenshots/pause.png");
}

bool DocShots::Shop() {
    // The balls' page with coins and stars to spend: a few styles bought, the striped balls worn, the
    // dearest still locked behind their stars.
    Game game;
    if (!Start(3, false, game)) return false;
    SettingsStore& store = game.runtime->Store();
    store.SetInt("Coins", 9000);
    store.SetInt("Stars", 45);
    if (!game.session->Tap("LevelMapUI.Open") || !game.session->Tap("ShopUI.Open"))
        return Fail("no way from the map to the shop");
    ShopUI* shop = game.CurrentScene().FindComponent<ShopUI>();
    if (shop == nullptr || shop->m_Items.size() < 5) return Fail("no shop items");
    shop->OnItemPressed(*shop->m_Items[1]);
    shop->OnItemPressed(*shop->m_Items[4]);
    Frames(game, 5);
    if (!Save(game, "screenshots/shop.png")) return false;
    // Every other page as it stands for the same player.
    for (int page = 1; page < static_cast<int>(shop->m_Pages.size()); ++page) {
        shop->ShowPage(page);
        Frames(game, 2);
        if (!Save(game, "screenshots/shop-page-" + std::to_string(page + 1) + ".png")) return false;
    }
    return true;
}

bool DocShots::StylesInPlay() {
    // A style of each kind worn in level 3: donut balls, neon lines, a rocket cannon, gold cups.
    Game game;
    InputScript script;
    if (!LoadSolution(3, script) || !Start(3, true, game)) return false;
    SettingsStore& store = game.runtime->Store();
    store.SetInt("Coins", 100000);
    store.SetInt("Stars", 183);
    ShopUI* shop = game.CurrentScene().FindComponent<ShopUI>();
    if (shop == nullptr) return Fail("no shop");
    for (ShopItem* item : shop->m_Items)
        if (item->m_StyleId == 7 || item->m_StyleId == 17 || item->m_StyleId == 23 || item->m_StyleId == 32)
            shop->OnItemPressed(*item);
    const PerformanceComparer* comparer = game.CurrentScene().FindComponent<PerformanceComparer>();
    if (comparer == nullptr || comparer->m_ComparerParent == nullptr) return Fail("no performance gauge");
    if (!PlayUntil(game, &script, kPlayLimit,
                   [&] { return comparer->m_ComparerParent->ActiveSelf() || game.session->Decided(); }))
        return Fail("level 3 did not fill its cup");
    return Save(game, "screenshots/shop-styles-in-play.png");
}

bool DocShots::Title() {
    // A first run: the game's name over level 1, half a second in, waiting for the tap to play.
    Game game;
    if (!Open(game)) return false;
    game.session->ShowTitle();
    if (!game.session->Boot(1)) return Fail("the game scene did not load");
    PlayfieldViewport::Apply(game.CurrentScene(), PlayfieldViewport::Fill(kShotSize));
    Frames(game, 30);
    const TitleUI* title = game.CurrentScene().FindComponent<TitleUI>();
    if (title == nullptr || !title->IsShown()) return Fail("no title on a first run");
    return Save(game, "screenshots/title.png");
}

bool DocShots::LineFading() {
    // Level 2 with lines stacked up the field, a few short of the most that stand: the oldest, at
    // the foot, is drawn faded, the next to go.
    Game game;
    if (!Start(2, false, game)) return false;
    InputScript script;
    for (std::size_t i = 0; i < SplinesDrawer::kFadeOldestFrom; ++i) {
        const float y = -6.6f + 0.42f * static_cast<float>(i);
        const float x = (i % 2 == 0) ? -3.6f : -1.0f;
        script.steps.push_back({InputScript::Step::Kind::Stroke, {{x, y}, {x + 4.4f, y + 0.25f}}, 0.1f});
    }
    if (!PlayUntil(game, &script, kPlayLimit, [&] {
            const SplinesDrawer* drawer = game.CurrentScene().FindComponent<SplinesDrawer>();
            return drawer != nullptr && drawer->LineGoingNext() != nullptr && !drawer->HasCreatedSpline();
        }))
        return Fail("the lines never came near the most that stand");
    Frames(game, 3);
    return Save(game, "screenshots/line-fading.png");
}

bool DocShots::ThreeStars() {
    // The save's first win of three stars: the banner popped up over the rain of confetti.
    Game game;
    if (!Start(5, false, game)) return false;
    EventsManager::Instance->OnLevelWon(40, 3);
    const WinUIPanel* panel = game.CurrentScene().FindComponent<WinUIPanel>();
    if (panel == nullptr || panel->m_OpacityGroup == nullptr) return Fail("no win panel");
    if (!PlayUntil(game, nullptr, 600, [&] { return panel->m_OpacityGroup->Alpha() >= 1.0f; }))
        return Fail("the win panel never faded in");
    Frames(game, 40);
    return Save(game, "screenshots/three-stars.png");
}

bool DocShots::Ending() {
    // The last level won for the first time, the win panel's continue pressed.
    Game game;
    if (!Start(1, false, game)) return false;
    const LevelsManager* manager = game.CurrentScene().FindComponent<LevelsManager>();
    if (manager == nullptr) return Fail("no levels");
    const int count = manager->LevelCount();
    game = {};
    if (!Start(count, false, game)) return false;
    EventsManager::Instance->OnLevelWon(30, 3);
    WinUIPanel* panel = game.CurrentScene().FindComponent<WinUIPanel>();
    if (panel == nullptr) return Fail("no win panel");
    panel->ContinueGame();
    // Most of a second in: the numbers on their way up under the confetti.
    Frames(game, 50);
    return Save(game, "screenshots/ending.png");
}

} // namespace brimful
