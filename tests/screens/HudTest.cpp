/*
 * Drives the HUD in small hand-built scenes: sound and haptics switches, settings bar, in-play
 * buttons, jingles and the panels that come and go with the game's events. Each test adds its
 * components and wires their public fields before Start(), then presses buttons through the
 * components' methods or raises events on the shared bus. Results are read back from node
 * visibility, label text, the key-value store and the audio and haptics services. Where stored
 * values matter, they go into the store after the first-run values and before the first frame,
 * because that is when the components pick them up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/StateAnimator.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSource.h"
#include "platform/render/AssetLibrary.h"
#include "progress/GameSceneFixture.h"
#include "screens/AudioManager.h"
#include "screens/AudioUIManager.h"
#include "screens/GameStateChangerUI.h"
#include "screens/HapticsManager.h"
#include "screens/ScoreUIPanel.h"
#include "screens/SettingsUIPanel.h"
#include "screens/StartGameUIPanel.h"
#include "screens/WalletUIPanel.h"

namespace brimful {
namespace {

// The store, bus, audio and haptics come from the base fixture; this class adds only the pair of
// switches and a start with one chosen value.
class HudTest : public testing::GameSceneFixture {
protected:
    // Plain pointers into the fixture's scene. Nothing here owns them, so they are good only while
    // that scene lives.
    struct Switches {
        AudioManager* sound;
        SceneNode* soundMark;
        HapticsManager* haptics;
        SceneNode* hapticsMark;
    };

    // Call this before the scene starts: each manager needs its mark wired by the time it first
    // applies its stored value and shows or hides that mark.
    Switches BuildSwitches() {
        Switches s{};
        s.soundMark = &Node("SoundOffMark");
        s.hapticsMark = &Node("HapticsOffMark");
        s.sound = &Add<AudioManager>("Sound");
        s.sound->m_DisableSoundImage = s.soundMark;
        s.haptics = &Add<HapticsManager>("Haptics");
        s.haptics->m_DisableHapticsImage = s.hapticsMark;
        return s;
    }
    // Starts the scene; the stored values are set before the switches first apply them.
    void StartWith(const char* key, int value) {
        // The caller's value goes in after the first-run values, so it stands whatever those wrote
        // under the same key. The frame comes last because it is what makes the switches read the
        // store.
        Start();
        WriteFirstRunValues();
        store.SetInt(key, value);
        Frames(1);
    }
};

TEST_F(HudTest, AFreshInstallHasSoundAndHapticsOnWithTheirMarksHidden) {
    const Switches s = BuildSwitches();
    // Both services begin in the state opposite to the one expected, so full volume and active
    // haptics at the end can only come from the switches applying the first-run values.
    audio.SetMasterVolume(0.3f);
    haptics.SetActive(false);
    Start();
    WriteFirstRunValues();
    Frames(1);
    EXPECT_FALSE(s.soundMark->ActiveSelf());
    EXPECT_FALSE(s.hapticsMark->ActiveSelf());
    EXPECT_EQ(audio.MasterVolume(), 1.0f);
    EXPECT_TRUE(haptics.IsActive());
}

TEST_F(HudTest, TheSoundButtonTogglesTheStoredSwitchTheMarkAndTheMasterVolume) {
    struct Case {
        int stored;
        int afterOnePress;
    };
    // Any non-zero value counts as on, so one press turns 1, 7 and -1 alike into 0, while 0 turns
    // into 1.
    const Case cases[] = {{0, 1}, {1, 0}, {7, 0}, {-1, 0}};
    const Switches s = BuildSwitches();
    StartWith("SoundStatus", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store.SetInt("SoundStatus", c.stored);
        // The store was changed behind the manager's back, so it has to be told to apply the value
        // again before the mark and the volume can match it.
        s.sound->SetSounds();
        const bool on = c.stored != 0;
        EXPECT_EQ(s.soundMark->ActiveSelf(), !on);
        EXPECT_EQ(audio.MasterVolume(), on ? 1.0f : 0.0f);

        s.sound->ChangeSoundStatus();
        EXPECT_EQ(store.GetInt("SoundStatus"), c.afterOnePress);
        EXPECT_EQ(s.soundMark->ActiveSelf(), on);
        EXPECT_EQ(audio.MasterVolume(), on ? 0.0f : 1.0f);

        s.sound->ChangeSoundStatus();
        // Only on or off is compared after the second press, since the exact number is not
        // restored: 7 goes to 0 and then to 1.
        EXPECT_EQ(store.GetInt("SoundStatus") != 0, on);
        EXPECT_EQ(s.soundMark->ActiveSelf(), !on);
        EXPECT_EQ(audio.MasterVolume(), on ? 1.0f : 0.0f);
    }
}

TEST_F(HudTest, TheHapticsButtonTogglesTheStoredSwitchTheMarkAndTheService) {
    struct Case {
        int stored;
        int afterOnePress;
    };
    const Case cases[] = {{0, 1}, {1, 0}, {7, 0}};
    const Switches s = BuildSwitches();
    // The scene starts switched on and the first case is off, so SetHaptics has to change the
    // service there rather than find it already right.
    StartWith("HapticsStatus", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store.SetInt("HapticsStatus", c.stored);
        s.haptics->SetHaptics();
        const bool on = c.stored != 0;
        EXPECT_EQ(haptics.IsActive(), on);
        EXPECT_EQ(s.hapticsMark->ActiveSelf(), !on);

        s.haptics->ChangeHapticsStatus();
        EXPECT_EQ(store.GetInt("HapticsStatus"), c.afterOnePress);
        EXPECT_EQ(haptics.IsActive(), !on);
        EXPECT_EQ(s.hapticsMark->ActiveSelf(), on);

        // A second press brings back the state the case began with: for 7 the service goes on,
        // off, on, and the mark hidden, shown, hidden.
        s.haptics->ChangeHapticsStatus();
        EXPECT_EQ(haptics.IsActive(), on);
        EXPECT_EQ(s.hapticsMark->ActiveSelf(), !on);
    }
}

TEST_F(HudTest, SwitchesApplyTheStoredValuesWhenFirstActivated) {
    const Switches s = BuildSwitches();
    // The steps are spelled out because StartWith sets a single key before it runs the frame, and
    // here both switches must be stored as off by then.
    Start();
    WriteFirstRunValues();
    store.SetInt("SoundStatus", 0);
    store.SetInt("HapticsStatus", 0);
    Frames(1);
    EXPECT_TRUE(s.soundMark->ActiveSelf());
    EXPECT_EQ(audio.MasterVolume(), 0.0f);
    EXPECT_TRUE(s.hapticsMark->ActiveSelf());
    EXPECT_FALSE(haptics.IsActive());
}

TEST_F(HudTest, TheBarButtonAlternatesShowAndHideWhateverThePanelDoes) {
    SceneNode& panel = Node("SettingsPanel");
    StateAnimator& animator = panel.AddComponent<StateAnimator>();
    SettingsUIPanel& settings = Add<SettingsUIPanel>("Settings");
    settings.m_Animator = &animator;
    settings.m_Panel = &panel;
    Start();
    settings.InteractWithBar();
    settings.InteractWithBar();
    bus->OnGameStarted(); // hiding the panel leaves the bar's state alone
    bus->OnGoNextLevel();
    settings.InteractWithBar();
    // The first press fires Show, so the bar begins hidden. The third press carries on from the
    // Hide before it although two game events came between, and leaves the bar shown, with
    // m_IsBarHid false.
    const std::vector<std::string> expected{"Show", "Hide", "Show"};
    EXPECT_EQ(animator.FiredTriggers(), expected);
    EXPECT_FALSE(settings.m_IsBarHid);
}

// A restarted level is in play at once: its buttons stay, whichever restart button was pressed.
TEST_F(HudTest, RestartRaisesLevelRestartAndTheButtonsStayForTheRestartedLevel) {
    SceneNode& buttons = Node("InPlayButtons");
    GameStateChangerUI& changer = Add<GameStateChangerUI>("InPlay");
    changer.m_ObjectsPanel = &buttons;
    Start();
    bus->OnGameStarted();
    // Gathers what a LevelRestart subscriber sees at the moment of the event, which a check made
    // after the call could not tell apart from buttons hidden and shown again.
    struct Seen {
        SceneNode* buttons;
        std::vector<bool> shownAtRestart;
    } seen{&buttons, {}};
    // The handler keeps a pointer to the local seen, so the event may be raised only while this
    // test body is running.
    bus->LevelRestart().Subscribe([s = &seen] { s->shownAtRestart.push_back(s->buttons->ActiveSelf()); });

    changer.RestartLevel();
    // One entry means the event was raised exactly once, and its true means the buttons were up
    // while it was being handled.
    EXPECT_EQ(seen.shownAtRestart, std::vector<bool>{true});
    EXPECT_TRUE(buttons.ActiveSelf());

    bus->OnLevelLost(); // lost: the buttons stay until the lose panel covers them
    EXPECT_TRUE(buttons.ActiveSelf());
    bus->OnGoNextLevel();
    // Going to the next level hides the buttons first, so the restart below has something to bring
    // back. Without this the last check would pass even if the event did nothing.
    ASSERT_FALSE(buttons.ActiveSelf());
    bus->OnLevelRestart(); // the lose panel's restart raises the same event
    EXPECT_TRUE(buttons.ActiveSelf());
}

TEST_F(HudTest, UndoRaisesUndoDrawingOnEveryPressAndLeavesTheButtonsUp) {
    SceneNode& buttons = Node("InPlayButtons");
    GameStateChangerUI& changer = Add<GameStateChangerUI>("InPlay");
    changer.m_ObjectsPanel = &buttons;
    Start();
    bus->OnGameStarted();
    int undos = 0;
    // The counter is captured by reference and must outlive the presses. Three presses have to
    // give exactly three events, with none merged or dropped.
    bus->UndoDrawing().Subscribe([&undos] { ++undos; });
    for (int i = 0; i < 3; ++i) changer.UndoDrawing(); // nothing drawn: still raised each time
    EXPECT_EQ(undos, 3);
    EXPECT_TRUE(buttons.ActiveSelf());
}

TEST_F(HudTest, JinglesPlayOnlyTheClipsThatAreSet) {
    // The asset library takes ownership of the clip and hands back a reference, whose address
    // serves both as the wired field and as the identity checked later. The clip is 441 samples of
    // silence.
    SoundClip& won =
        GetScene().Get<AssetLibrary>().AddClip(std::make_unique<SoundClip>("won", std::vector<float>(441)));
    SoundSource& source = Add<SoundSource>("Jingles");
    AudioUIManager& jingles = Add<AudioUIManager>("AudioUI");
    jingles.m_AudioSource = &source;
    // Only the won clip is set. The lost one stays unset on purpose, as the second half of the
    // test depends on it.
    jingles.m_GameCompletedClip = &won;
    Start();

    bus->OnLevelWon(10, 1);
    EXPECT_EQ(source.Clip(), &won);
    EXPECT_EQ(audio.PlayCount(source), 1);
    bus->OnLevelLost(); // no lost clip: nothing plays and the source keeps its clip
    EXPECT_EQ(source.Clip(), &won);
    EXPECT_EQ(audio.PlayCount(source), 1);
}

// What each panel shows over a level, moment by moment.
TEST_F(HudTest, PanelsShowAndHideWithTheGameMoments) {
    SceneNode& scorePanel = Node("ScorePanel");
    SceneNode& walletPanel = Node("WalletPanel");
    SceneNode& settingsPanel = Node("SettingsPanel");
    SceneNode& buttons = Node("InPlayButtons");
    SceneNode& startPanel = Node("StartPanel");
    TextLabel& coins = Label("Coins", &walletPanel);
    TextLabel& stars = Label("Stars", &walletPanel);
    ScoreUIPanel& score = Add<ScoreUIPanel>("ScoreUI");
    score.m_ScoreText = &Label("Score", &scorePanel);
    score.m_Panel = &scorePanel;
    WalletUIPanel& wallet = Add<WalletUIPanel>("WalletUI");
    wallet.m_CoinsText = &coins;
    wallet.m_StarsText = &stars;
    wallet.m_Panel = &walletPanel;
    SettingsUIPanel& settings = Add<SettingsUIPanel>("SettingsUI");
    settings.m_Animator = &settingsPanel.AddComponent<StateAnimator>();
    settings.m_Panel = &settingsPanel;
    GameStateChangerUI& changer = Add<GameStateChangerUI>("InPlay");
    changer.m_ObjectsPanel = &buttons;
    StartGameUIPanel& start = Add<StartGameUIPanel>("StartUI");
    start.m_Panel = &startPanel;
    Start();
    WriteFirstRunValues();
    // Written before the first frame, so these amounts are the ones the wallet labels show when
    // they are first filled.
    store.SetInt("Coins", 100000);
    store.SetInt("Stars", 12);
    Frames(1);
    EXPECT_EQ(coins.Text(), "100000");
    EXPECT_EQ(stars.Text(), "12");

    // One step of the game and the panels expected to be up after it. The action is a plain
    // function pointer, which only lambdas without captures convert to, so everything it acts on
    // is passed in as a parameter.
    struct Moment {
        const char* name;
        void (*happen)(EventsManager&, GameStateChangerUI&, StartGameUIPanel&);
        bool score, wallet, settings, inPlay, start;
    };
    // The rows run in order on one scene, each starting from the state the previous one left, so
    // moving or removing a row changes what the later ones test. The first does nothing and checks
    // the panels as the scene starts them.
    const Moment moments[] = {
        {"scene created", [](EventsManager&, GameStateChangerUI&, StartGameUIPanel&) {}, false, true, true,
         false, true},
        {"start button", [](EventsManager&, GameStateChangerUI&, StartGameUIPanel& s) { s.StartGame(); },
         true, false, false, true, false},
        {"second start", [](EventsManager& b, GameStateChangerUI&, StartGameUIPanel&) { b.OnGameStarted(); },
         true, false, false, true, false},
        // No result panel covers the in-play buttons here: they stay up through the results.
        {"lost", [](EventsManager& b, GameStateChangerUI&, StartGameUIPanel&) { b.OnLevelLost(); }, true,
         false, false, true, false},
        {"restart", [](EventsManager&, GameStateChangerUI& c, StartGameUIPanel&) { c.RestartLevel(); }, true,
         false, false, true, false},
        {"replay", [](EventsManager& b, GameStateChangerUI&, StartGameUIPanel&) { b.OnGameStarted(); }, true,
         false, false, true, false},
        {"won", [](EventsManager& b, GameStateChangerUI&, StartGameUIPanel&) { b.OnLevelWon(5, 1); }, true,
         false, false, true, false},
        {"next level", [](EventsManager& b, GameStateChangerUI&, StartGameUIPanel&) { b.OnGoNextLevel(); },
         true, true, true, false, false},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        m.happen(*bus, changer, start);
        EXPECT_EQ(scorePanel.ActiveSelf(), m.score);
        EXPECT_EQ(walletPanel.ActiveSelf(), m.wallet);
        EXPECT_EQ(settingsPanel.ActiveSelf(), m.settings);
        EXPECT_EQ(buttons.ActiveSelf(), m.inPlay);
        EXPECT_EQ(startPanel.ActiveSelf(), m.start);
    }
    // The wallet is refreshed only on CoinsChanged, not by showing it again.
    store.SetInt("Coins", 7);
    // The last row already left the wallet up. Raising the event again still shows 100000 while
    // the store holds 7, and only the CoinsChanged event below makes the label read the store.
    bus->OnGoNextLevel();
    EXPECT_EQ(coins.Text(), "100000");
    bus->OnCoinsChanged();
    EXPECT_EQ(coins.Text(), "7");
}

} // namespace
} // namespace brimful
