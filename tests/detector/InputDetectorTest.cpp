/*
 * Checks how the detector turns the first touch into game events, and when it keeps quiet. Fingers
 * are put into a touch source, Engine::Frame lets the detector read them, the detector raises
 * events on the bus, and a listening component writes them into a log that the tests compare as
 * text. Three things decide what is reported: whether the touch began on the interface, whether
 * the level was won, and whether this play has already had its first input. The bus outlasts these
 * states, so tests switch them by raising level events directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventsManager.h"
#include "input/InputDetector.h"
#include "platform/Engine.h"
#include "platform/input/TouchSource.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "support/AllocationCounter.h"

namespace brimful {
namespace {

using Strings = std::vector<std::string>;

// Writes every game-start and input event into a log, with the touch position.
class InputLog : public Component {
    BRIMFUL_COMPONENT(InputLog)
public:
    // Holds a reference to the fixture's log, which therefore has to outlive the component.
    explicit InputLog(Strings& log) : m_Log(log) {}

    void OnGameStarted() { m_Log.push_back("GameStarted"); }
    void OnInputBegan(Vec3 p) { Write("Began", p); }
    void OnInputContinued(Vec3 p) { Write("Continued", p); }
    void OnInputStationary(Vec3 p) { Write("Stationary", p); }
    void OnInputEnd(Vec3 p) { Write("End", p); }

protected:
    // Needs a living EventsManager, so the fixture adds the bus before this component.
    void OnEnabled() override {
        EventsManager& bus = *EventsManager::Instance;
        bus.GameStarted().Subscribe(this, &InputLog::OnGameStarted);
        bus.InputBegan().Subscribe(this, &InputLog::OnInputBegan);
        bus.InputContinued().Subscribe(this, &InputLog::OnInputContinued);
        bus.InputStationary().Subscribe(this, &InputLog::OnInputStationary);
        bus.InputEnd().Subscribe(this, &InputLog::OnInputEnd);
    }

private:
    void Write(const char* what, Vec3 p) {
        // The casts cut off fractions, so the tests use whole pixels to get exact text.
        m_Log.push_back(std::string(what) + "(" + std::to_string(static_cast<int>(p.x)) + "," +
                        std::to_string(static_cast<int>(p.y)) + "," + std::to_string(static_cast<int>(p.z)) +
                        ")");
    }
    Strings& m_Log;
};

// The same point as the offset of the fixture's button; kOffButton is farther from it than the
// button's size of 200 on both axes.
constexpr Vec2 kOnButton{100, 100};
constexpr Vec2 kOffButton{600, 900};

class InputDetectorTest : public ::testing::Test {
protected:
    InputDetectorTest() {
        m_Engine.SetTouches(m_Touches);
        auto scene = std::make_unique<Scene>(m_Engine, "detector");
        m_Scene = scene.get();
        // The bus comes first, as later components look it up through EventsManager::Instance.
        m_Bus = &scene->CreateNode("bus").AddComponent<EventsManager>();
        m_TapObject = &scene->CreateNode("tap");
        SceneNode& detectorNode = scene->CreateNode("detector");
        m_Detector = &detectorNode.AddComponent<InputDetector>();
        m_Detector->m_TapObject = m_TapObject;
        scene->CreateNode("log").AddComponent<InputLog>(m_Log);
        scene->Get<UiCanvas>().SetScreenSize({1080, 1920});
        m_Button = &scene->CreateNode("button");
        m_Button->SetLayer(SceneNode::kUiLayer);
        m_Element = &m_Button->AddComponent<UiElement>();
        m_Element->m_Rect.anchor = {0, 0};
        m_Element->m_Rect.offset = {100, 100};
        m_Element->m_Rect.size = {200, 200};
        // The engine owns the scene from here on. The raw pointers kept by the fixture are good
        // only as long as it keeps this scene.
        m_Engine.ReplaceScene(std::move(scene));
        Frame(); // first activation of the detector
        // Drops anything logged while the scene started, so that each test begins with an empty
        // log.
        m_Log.clear();
    }

    void Frame() { m_Engine.Frame(1.0f / 60); }
    // Runs a frame and returns what it raised.
    Strings FrameLog() {
        // Also drops what was raised on the bus since the last frame. Tests of events raised
        // between frames read m_Log directly.
        m_Log.clear();
        Frame();
        return m_Log;
    }
    // A complete tap at a point, over three frames.
    Strings Tap(Vec2 at) {
        // One frame for the beginning, one for the end and one with nothing new. The third leaves
        // no finished touch behind for the next tap, and a stray event in it would show up in the
        // result.
        Strings all;
        m_Touches.FingerDown(0, at);
        for (const auto& s : FrameLog()) all.push_back(s);
        m_Touches.FingerUp(0, at);
        for (const auto& s : FrameLog()) all.push_back(s);
        for (const auto& s : FrameLog()) all.push_back(s);
        return all;
    }

    Strings m_Log; // the device and the log outlive the engine and its scene
    TouchSource m_Touches;
    Engine m_Engine;
    // Points into the engine's scene, as do the pointers below; none of them owns anything.
    Scene* m_Scene = nullptr;
    EventsManager* m_Bus = nullptr;
    SceneNode* m_TapObject = nullptr;
    InputDetector* m_Detector = nullptr;
    SceneNode* m_Button = nullptr;
    UiElement* m_Element = nullptr;
};

TEST_F(InputDetectorTest, ReportsEachPhaseOfTheFirstTouchWithItsScreenPosition) {
    m_Touches.FingerDown(0, {600, 900});
    EXPECT_EQ(FrameLog(), (Strings{"GameStarted", "Began(600,900,0)"}));
    EXPECT_EQ(FrameLog(), (Strings{"Stationary(600,900,0)"}));
    m_Touches.FingerMove(0, {640, 910});
    EXPECT_EQ(FrameLog(), (Strings{"Continued(640,910,0)"}));
    m_Touches.FingerUp(0, {650, 915});
    EXPECT_EQ(FrameLog(), (Strings{"End(650,915,0)"}));
    // The End came in the frame before, and a lifted finger is not reported again.
    EXPECT_TRUE(FrameLog().empty());
}

// Where a touch begins decides for its whole life: moving off the button does not make it a game
// touch, and neither does lifting over the playfield.
TEST_F(InputDetectorTest, ATouchBegunOnTheInterfaceRaisesNothingWhereverItGoesUntilItEnds) {
    struct Case {
        const char* name;
        void (*end)(TouchSource&);
    };
    const Case cases[] = {
        {"lifted", [](TouchSource& t) { t.FingerUp(0, kOffButton); }},
        {"cancelled", [](TouchSource& t) { t.FingerCancel(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Touches.FingerDown(0, kOnButton);
        EXPECT_TRUE(FrameLog().empty());
        EXPECT_TRUE(FrameLog().empty()); // stationary on the button
        m_Touches.FingerMove(0, kOffButton);
        EXPECT_TRUE(FrameLog().empty());
        EXPECT_TRUE(FrameLog().empty()); // stationary on the playfield
        m_Touches.FingerMove(0, {650, 950});
        EXPECT_TRUE(FrameLog().empty());
        c.end(m_Touches);
        EXPECT_TRUE(FrameLog().empty());
        // A filtered touch does not use up the first input, so the next real one still starts the
        // game.
        EXPECT_TRUE(m_Detector->IsFirstGameInput());
        // The next touch is its own again.
        EXPECT_EQ(Tap(kOffButton), (Strings{"GameStarted", "Began(600,900,0)", "End(600,900,0)"}));
        // The tap above began a play. The restart makes the next case see GameStarted again.
        m_Bus->OnLevelRestart();
    }
}

// Only the first touch is looked at, and it has to be seen beginning there. Finger 1 began while
// finger 0 was first, so its later moves and its lift are dropped, and the game never gets a
// Continued or End without a Began.
TEST_F(InputDetectorTest, AFingerThatBecomesTheFirstWithoutBeginningThereIsNotReported) {
    m_Touches.FingerDown(0, kOnButton);
    m_Touches.FingerDown(1, kOffButton);
    EXPECT_TRUE(FrameLog().empty());
    m_Touches.FingerUp(0, kOnButton);
    EXPECT_TRUE(FrameLog().empty());
    m_Touches.FingerMove(1, {700, 1000}); // now the first touch, but its beginning was never reported
    EXPECT_TRUE(FrameLog().empty());
    m_Touches.FingerUp(1, {700, 1000});
    EXPECT_TRUE(FrameLog().empty());
}

// One setup of the button and whether a touch on it belongs to the interface. The name becomes
// part of the test's name, so it must be unique and free of spaces.
struct UiHitCase {
    const char* name;
    int layer;
    bool raycastTarget;
    bool active;
    bool countsAsInterface;
};

// The base is already a test fixture, so only the parameter interface is added to it.
class InputDetectorUiHitTest : public InputDetectorTest, public ::testing::WithParamInterface<UiHitCase> {};

TEST_P(InputDetectorUiHitTest, OnlyAHitOnTheUiLayerFiltersTheTouch) {
    const UiHitCase& c = GetParam();
    m_Button->SetLayer(c.layer);
    m_Element->m_RaycastTarget = c.raycastTarget;
    m_Button->SetActive(c.active);
    // The query and the filtering of real touches must agree, so the same expectation is checked
    // both ways.
    EXPECT_EQ(m_Detector->IsPointerOverUIObject(kOnButton), c.countsAsInterface);
    EXPECT_FALSE(m_Detector->IsPointerOverUIObject(kOffButton));
    const Strings expected = c.countsAsInterface ? Strings{} : Strings{"GameStarted", "Began(100,100,0)"};
    m_Touches.FingerDown(0, kOnButton);
    EXPECT_EQ(FrameLog(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputDetectorUiHitTest,
    ::testing::Values(UiHitCase{"UiLayer", SceneNode::kUiLayer, true, true, true},
                      UiHitCase{"DefaultLayer", SceneNode::kDefaultLayer, true, true, false},
                      UiHitCase{"OtherLayer", 4, true, true, false},
                      UiHitCase{"NoRaycastTarget", SceneNode::kUiLayer, false, true, false},
                      UiHitCase{"Hidden", SceneNode::kUiLayer, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputDetectorTest, AnyUiLayerHitUnderThePointCountsEvenBelowAnotherElement) {
    SceneNode& overlay = m_Scene->CreateNode("overlay");
    UiElement& top = overlay.AddComponent<UiElement>();
    // The same rectangle as the button, so the point hits both. Looking at the topmost hit alone
    // would find the overlay and miss the button.
    top.m_Rect = m_Element->m_Rect;
    top.m_Order = 10; // on top, but not on the UI layer
    EXPECT_TRUE(m_Detector->IsPointerOverUIObject(kOnButton));
}

TEST_F(InputDetectorTest, OnlyTheFirstFingerIsReported) {
    m_Touches.FingerDown(0, {600, 900});
    m_Touches.FingerDown(1, {300, 1200});
    EXPECT_EQ(FrameLog(), (Strings{"GameStarted", "Began(600,900,0)"}));
    m_Touches.FingerMove(1, {320, 1250});
    // Finger 1 moved in this frame, but the report is about finger 0, which rested.
    EXPECT_EQ(FrameLog(), (Strings{"Stationary(600,900,0)"}));
    m_Touches.FingerUp(1, {320, 1250});
    m_Touches.FingerMove(0, {610, 900});
    EXPECT_EQ(FrameLog(), (Strings{"Continued(610,900,0)"}));
}

TEST_F(InputDetectorTest, ACancelledTouchEndsAtItsLastPositionAndTheNextBeginsAfresh) {
    m_Touches.FingerDown(0, {600, 900});
    Frame();
    m_Touches.FingerMove(0, {640, 930});
    Frame();
    m_Touches.FingerCancel(0);
    // A cancel carries no position, so the End uses the last one known, (640, 930). The touch
    // after it brings no GameStarted, since the play goes on.
    EXPECT_EQ(FrameLog(), (Strings{"End(640,930,0)"}));
    EXPECT_TRUE(FrameLog().empty());
    m_Touches.FingerDown(0, {300, 1200});
    EXPECT_EQ(FrameLog(), (Strings{"Began(300,1200,0)"}));
}

// Both calls come before one frame, yet no phase is lost: the Began is seen in this frame and the
// End in the next, so listeners always get the pair.
TEST_F(InputDetectorTest, ATouchCancelledInTheFrameItBeganBeginsAndEndsThere) {
    m_Touches.FingerDown(0, {600, 900});
    m_Touches.FingerCancel(0);
    EXPECT_EQ(FrameLog(), (Strings{"GameStarted", "Began(600,900,0)"}));
    EXPECT_EQ(FrameLog(), (Strings{"End(600,900,0)"}));
    EXPECT_TRUE(FrameLog().empty());
}

struct ResumeCase {
    const char* name;
    // Raises the event that ends the silence after a win.
    void (*resume)(EventsManager&);
};

class InputDetectorResumeTest : public InputDetectorTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(InputDetectorResumeTest, AfterAWinNothingIsReportedUntilTheLevelIsRestartedOrLeft) {
    m_Touches.FingerDown(0, {600, 900});
    Frame();
    m_Bus->OnLevelWon(100, 3);
    // The win takes effect at once, with the finger still down. That touch gets no End, so a
    // listener cannot count on one after a win.
    EXPECT_FALSE(m_Detector->DetectInput());
    m_Touches.FingerMove(0, {700, 900});
    EXPECT_TRUE(FrameLog().empty());
    m_Touches.FingerUp(0, {700, 900});
    EXPECT_TRUE(FrameLog().empty());
    EXPECT_TRUE(Tap(kOffButton).empty());
    m_Bus->OnLevelLost(); // a loss after the win does not resume
    EXPECT_TRUE(Tap(kOffButton).empty());

    GetParam().resume(*m_Bus);
    EXPECT_TRUE(m_Detector->DetectInput());
    // Resuming also starts a new play, hence the GameStarted before the first touch.
    EXPECT_EQ(Tap(kOffButton), (Strings{"GameStarted", "Began(600,900,0)", "End(600,900,0)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputDetectorResumeTest,
    ::testing::Values(ResumeCase{"LevelRestart", [](EventsManager& b) { b.OnLevelRestart(); }},
                      ResumeCase{"GoNextLevel", [](EventsManager& b) { b.OnGoNextLevel(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike a win, a loss neither cuts off the touch in progress nor begins a new play: the later tap
// comes without GameStarted.
TEST_F(InputDetectorTest, ALostLevelKeepsTouchesComing) {
    m_Touches.FingerDown(0, {600, 900});
    Frame();
    m_Bus->OnLevelLost();
    m_Touches.FingerMove(0, {700, 900});
    EXPECT_EQ(FrameLog(), (Strings{"Continued(700,900,0)"}));
    m_Touches.FingerUp(0, {700, 900});
    EXPECT_EQ(FrameLog(), (Strings{"End(700,900,0)"}));
    EXPECT_EQ(Tap(kOffButton), (Strings{"Began(600,900,0)", "End(600,900,0)"}));
}

TEST_F(InputDetectorTest, GameStartedComesOncePerPlayJustBeforeItsFirstBegan) {
    // A tap on the button leaves the first input unused.
    EXPECT_TRUE(Tap(kOnButton).empty());
    EXPECT_EQ(Tap(kOffButton), (Strings{"GameStarted", "Began(600,900,0)", "End(600,900,0)"}));
    EXPECT_EQ(Tap(kOffButton), (Strings{"Began(600,900,0)", "End(600,900,0)"}));
    m_Bus->OnLevelRestart();
    EXPECT_EQ(Tap(kOffButton), (Strings{"GameStarted", "Began(600,900,0)", "End(600,900,0)"}));
    m_Bus->OnGoNextLevel();
    EXPECT_EQ(Tap(kOffButton), (Strings{"GameStarted", "Began(600,900,0)", "End(600,900,0)"}));
}

TEST_F(InputDetectorTest, AFirstCannonStartBeginsThePlayAndTheNextTouchDoesNotAgain) {
    m_Bus->OnStartShootingCannon();
    m_Bus->OnStartShootingCannon();
    m_Bus->OnStopShootingCannon();
    // Read without running a frame: the detector answers the cannon's event at once. The second
    // start adds nothing, as the play has begun.
    EXPECT_EQ(m_Log, (Strings{"GameStarted"}));
    EXPECT_FALSE(m_Detector->IsFirstGameInput());
    EXPECT_EQ(Tap(kOffButton), (Strings{"Began(600,900,0)", "End(600,900,0)"}));

    m_Log.clear();
    m_Bus->OnLevelRestart();
    m_Bus->OnStartShootingCannon();
    EXPECT_EQ(m_Log, (Strings{"GameStarted"}));
}

TEST_F(InputDetectorTest, HidesTheTapObjectAndHearsTheBusWhileDisabledUntilDestroyed) {
    EXPECT_FALSE(m_TapObject->ActiveSelf());
    // The log does not listen to this event, so the one subscriber is the detector.
    EXPECT_EQ(m_Bus->LevelWon().SubscriberCount(), 1u);

    m_Detector->SetEnabled(false);
    // Raised while the detector is disabled. The silent tap afterwards shows that it was heard, so
    // disabling must not drop the subscriptions.
    m_Bus->OnLevelWon(10, 1);
    m_Detector->SetEnabled(true);
    EXPECT_TRUE(Tap(kOffButton).empty());

    m_Detector->Destroy();
    // Destroying the detector has to take back its subscriptions at once, as no frame runs in
    // between. An entry left behind would have the bus call an object that is gone.
    EXPECT_FALSE(m_Bus->LevelWon().HoldsList());
    EXPECT_FALSE(m_Bus->LevelLost().HoldsList());
    EXPECT_FALSE(m_Bus->GoNextLevel().HoldsList());
    EXPECT_FALSE(m_Bus->LevelRestart().HoldsList());
    EXPECT_FALSE(m_Bus->StartShootingCannon().HoldsList());
    EXPECT_FALSE(m_Bus->StopShootingCannon().HoldsList());
}

TEST_F(InputDetectorTest, TheInterfaceCheckAllocatesNothing) {
    for (int i = 0; i < 4; ++i) {
        SceneNode& extra = m_Scene->CreateNode("extra");
        // Extra elements on the button's rectangle, so that the check has several hits to go
        // through.
        extra.AddComponent<UiElement>().m_Rect = m_Element->m_Rect;
    }
    // A first call before counting: storage that grows once and is then reused is allowed,
    // allocating on later calls is not.
    m_Detector->IsPointerOverUIObject(kOnButton);
    brimful::testing::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(m_Detector->IsPointerOverUIObject(kOnButton));
        EXPECT_FALSE(m_Detector->IsPointerOverUIObject(kOffButton));
    }
    EXPECT_EQ(counter.Count(), 0u);
}

} // namespace
} // namespace brimful
