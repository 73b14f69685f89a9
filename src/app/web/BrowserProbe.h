#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Vec.h"
#include "platform/scene/Subscriptions.h"

namespace brimful {

class GameRuntime;
class GlyphAtlas;
class Level;
class LevelsManager;
class Scene;
class WebTouchInput;

// What the page may read about the running game, for end-to-end tests and support: the level being
// played, the outcome of the last decided level, where world points and buttons are on the page,
// and a load hook that fills the playfield with balls. It watches the bus of each new scene.
class BrowserProbe {
public:
    enum class Outcome { None = 0, Won = 1, Lost = 2 };

    // The page's input may be made anew (a shared win played back hands it the game afterwards):
    // the probe reads whichever is current.
    BrowserProbe(GameRuntime& runtime, const std::unique_ptr<WebTouchInput>& input)
        : m_Runtime(runtime), m_Input(input) {}

    // After every frame: notices a new scene and listens to its bus.
    void AfterFrame();

    // The number of the level being played (as stored when it was set up); 0 before the game
    // scene shows a level. A win stores the next number at once; this one changes when the next
    // level is set up.
    int CurrentLevel() const;
    Outcome LastOutcome() const { return m_Outcome; }
    int LastScore() const { return m_Score; }
    int LastStars() const { return m_Stars; }
    int LastLevel() const { return m_OutcomeLevel; }
    int LevelChanges() const { return m_LevelChanges; }
    // How many times a level was set up to be played: a level change or a restart.
    int LevelStarts() const { return m_LevelChanges + m_Restarts; }
    // Whether the game has told the player that progress cannot be kept on this device.
    bool SaveNoticeShown() const;

    // A world point of the current scene as CSS pixels of the page's viewport.
    Vec2 WorldToPage(Vec2 world) const;
    // The centre of the active button that calls the operation ("WinUIPanel.ContinueGame"), in
    // CSS pixels; false when no such button is showing.
    bool ButtonPosition(std::string_view operation, Vec2& page) const;
    // The paths of the interface elements that take a touch at a page point, topmost first, one a
    // line: what keeps a touch there from reaching the playfield.
    std::string InterfaceAt(Vec2 page) const;
    // Every button the player can press and every text shown now, with their sizes in CSS pixels,
    // one a line: "button WIDTH HEIGHT PATH" and "text HEIGHT PATH" (the height a text is drawn at,
    // after shrinking to its box).
    std::string InterfaceSizes(const GlyphAtlas& atlas) const;
    // Spawns balls of the level's ball template over the upper playfield, falling; returns how
    // many. Only for measuring: the level's rules count them like any other ball.
    int SpawnBalls(int count);
    int BallCount() const;
    // The balls still in the current level's cannons: what shows whether the cannons fire.
    int BallsInCannons() const;

    // The first touch's beginnings and ends as the game saw them, oldest first (the last
    // kTouchRecords of them), at world positions.
    struct TouchRecord {
        int phase; // TouchPhase: Began, Ended or Cancelled
        Vec2 world;
    };
    static constexpr int kTouchRecords = 32;
    int TouchRecordCount() const { return m_TouchCount < kTouchRecords ? m_TouchCount : kTouchRecords; }
    int TouchRecordsSeen() const { return m_TouchCount; }
    const TouchRecord& GetTouchRecord(int index) const;

private:
    void Attach();
    void RecordTouch();
    int StoredLevel() const;
    void OnLevelWon(int score, int stars);
    void OnLevelLost();
    void OnLevelChange(Level& level);
    void OnLevelRestart() { ++m_Restarts; }

    GameRuntime& m_Runtime;
    const std::unique_ptr<WebTouchInput>& m_Input;
    Subscriptions m_BusSubscriptions;
    const Scene* m_Scene = nullptr;
    const LevelsManager* m_Levels = nullptr;
    Outcome m_Outcome = Outcome::None;
    int m_PlayingLevel = 0;
    int m_Score = 0, m_Stars = 0, m_OutcomeLevel = 0, m_LevelChanges = 0, m_Restarts = 0;
    unsigned m_Seed = 12345u;
    std::array<TouchRecord, kTouchRecords> m_Touches{};
    int m_TouchCount = 0; // ever recorded
};

} // namespace brimful
