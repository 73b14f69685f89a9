/*
 * Builds a small level by hand and checks the hints that teach drawing a line and shooting. A
 * marker moves from one point to another with a line growing behind it, over and over, until the
 * player draws a line; after that the hints follow the drawing and shooting events on the bus.
 * Tests call StartLevel first, which starts the scene, enables the level and runs one frame, so
 * the marker has already taken one step. The last two tests cover a separate overlay that reacts
 * to play starting and to level changes.
 */
#include <gtest/gtest.h>

#include "cannons/Cannon.h"
#include "input/SplineLine.h"
#include "levels/Level.h"
#include "platform/physics/Shape2D.h"
#include "platform/render/SplineCurve.h"
#include "progress/GameSceneFixture.h"
#include "screens/DrawLineTutorial.h"
#include "screens/ShootingTutorial.h"
#include "screens/TutorialCanvasUI.h"

namespace brimful {
namespace {

constexpr Vec3 kFrom{0, 0, 0};
// The marker turns back once it is within 0.05 of this point. At 0.95 the gap is 0.053, so it goes
// on; the next step to 0.96 leaves 0.043 and it starts over. An end at 1.0 would put 0.95 right on
// the limit, where rounding would decide.
constexpr Vec3 kTo{1.003f, 0, 0};

class TutorialsTest : public testing::GameSceneFixture {
protected:
    // A level with two cannons, both tutorials and the demonstration's own line.
    TutorialsTest() {
        levelNode = &Node("Level");
        level = &levelNode->AddComponent<Level>();
        contents = &Node("Contents", levelNode);
        // The cannons, both tutorials and their hints sit under this node, which the level holds
        // as the parent of its objects.
        level->m_LevelObjectsParent = contents;
        level->m_Cannons = {&MakeCannon("FirstCannon", 0), &MakeCannon("SecondCannon", 5)};

        SceneNode& tutorialNode = Node("DrawLineTutorial", contents);
        drawTutorial = &tutorialNode.AddComponent<DrawLineTutorial>();
        demo = &Node("Demonstration", contents);
        pressHint = &Node("PressToShoot", contents);
        // Starts hidden, because it has its turn only after a line has been drawn.
        pressHint->SetActive(false);
        from = &Node("From", demo);
        from->SetLocalPosition(kFrom);
        to = &Node("To", demo);
        to->SetLocalPosition(kTo);
        tap = &Node("Tap", demo);
        SceneNode& lineNode = Node("DemoLine", demo);
        curve = &lineNode.AddComponent<SplineCurve>();
        Shape2D& edge = lineNode.AddComponent<Shape2D>();
        edge.m_Kind = Shape2D::Kind::Edge;
        line = &lineNode.AddComponent<SplineLine>();
        line->m_Curve = curve;
        line->m_EdgeShape = &edge;
        line->m_Pencil = &Node("Pencil", demo);
        drawTutorial->m_Level = level;
        drawTutorial->m_ObjectsParent = demo;
        drawTutorial->m_PressToShootParent = pressHint;
        drawTutorial->m_FromPoint = from;
        drawTutorial->m_ToPoint = to;
        drawTutorial->m_SplineLine = line;
        drawTutorial->m_TapSprite = tap;
        drawTutorial->m_DrawingSpeed = 0.6f; // 0.01 world units per frame of 1/60 s

        shootTutorial = &Add<ShootingTutorial>("ShootingTutorial", contents);
        shootHint = &Node("ShootHint", contents);
        shootTutorial->m_TutPanel = shootHint;
        shootTutorial->m_Level = level;
    }

    Cannon& MakeCannon(const std::string& name, int balls) {
        SceneNode& node = Node(name, contents);
        Cannon& cannon = node.AddComponent<Cannon>();
        cannon.m_BallToShoot = balls;
        cannon.m_ShootingCannon = &Node(name + "Barrel", &node);
        cannon.m_BallsRemainingParent = &Node(name + "Remaining", &node);
        cannon.m_BallsRemainingText = &Label(name + "RemainingText", cannon.m_BallsRemainingParent);
        cannon.m_TapRemainderGO = &Node(name + "Reminder", &node);
        return cannon;
    }

    void StartLevel() {
        Start();
        WriteFirstRunValues();
        // Subscribed before the level is enabled, so a start raised while enabling would be
        // counted too.
        bus->GameStarted().Subscribe([s = &gameStarts] { ++*s; });
        level->EnableLevel();
        Frames(1);
    }
    void SetFirstCannonBalls(int balls) {
        level->m_Cannons[0]->m_BallToShoot = balls;
        // The reset makes the cannon take up the new ball count, as changing the field does not by
        // itself reload it.
        level->m_Cannons[0]->LevelReset();
    }

    SceneNode* levelNode = nullptr;
    Level* level = nullptr;
    SceneNode* contents = nullptr;
    DrawLineTutorial* drawTutorial = nullptr;
    ShootingTutorial* shootTutorial = nullptr;
    SceneNode *demo = nullptr, *pressHint = nullptr, *shootHint = nullptr;
    SceneNode *from = nullptr, *to = nullptr, *tap = nullptr;
    SplineCurve* curve = nullptr;
    SplineLine* line = nullptr;
    int gameStarts = 0;
};

TEST_F(TutorialsTest, TheMarkerReachesTheEndAndStartsOverInTheSameFrame) {
    StartLevel();
    EXPECT_NEAR(tap->WorldPosition().x, 0.01f, 1e-4f);
    // StartLevel has already run one frame, so 94 more make 95 steps of 0.01 and bring the marker
    // to 0.95.
    Frames(94);
    EXPECT_NEAR(tap->WorldPosition().x, 0.95f, 1e-4f);
    EXPECT_NEAR(curve->GetControlPointWorld(1).x, 0.95f, 1e-4f); // the line grows behind it
    EXPECT_EQ(curve->GetControlPointWorld(0), kFrom);

    Frames(1); // within 0.05 of the end: back at the start, the line a single point there
    EXPECT_EQ(tap->WorldPosition(), kFrom);
    EXPECT_EQ(curve->GetControlPointWorld(0), kFrom);
    EXPECT_EQ(curve->GetControlPointWorld(1), kFrom);
    // The line keeps two points even when it has no length, both at the start, rather than
    // becoming empty.
    ASSERT_EQ(line->Points().size(), 2u);
    EXPECT_EQ(line->Points()[0], line->Points()[1]);

    Frames(1);
    EXPECT_NEAR(tap->WorldPosition().x, 0.01f, 1e-4f);
}

TEST_F(TutorialsTest, TheDemonstrationFollowsTheGameTimeScale) {
    StartLevel();
    const Vec3 before = tap->WorldPosition();
    engine.Time().SetTimeScale(0);
    Frames(30);
    // At a time scale of 0 the marker and the end of the line must both stand still, though frames
    // go on running.
    EXPECT_EQ(tap->WorldPosition(), before);
    EXPECT_EQ(curve->GetControlPointWorld(1), before);
    engine.Time().SetTimeScale(2);
    Frames(10);
    // Ten frames at double speed move it 10 x 0.01 x 2 = 0.2 from where it stood.
    EXPECT_NEAR(tap->WorldPosition().x, before.x + 0.2f, 1e-4f);
}

// Play starts with the player's first touch, so a teaching level opens with the HUD of every other.
TEST_F(TutorialsTest, NeitherTutorialStartsPlayByItself) {
    StartLevel();
    // Switching the level off and on runs the tutorials' enabling a second time, which must not
    // start play either.
    level->DisableLevel();
    level->EnableLevel();
    Frames(2);
    EXPECT_EQ(gameStarts, 0);
}

// A hint leaves once the player has done what it says, and stays gone whatever comes after.
struct HintStep {
    const char* name;
    // The event to raise, as a plain function so that a table row can name it. The two flags after
    // it are the hints' expected states once it has been raised.
    void (*happen)(EventsManager&);
    bool pressHint, shootHint;
};
void LineDrawn(EventsManager& bus) {
    bus.OnLineDrawed();
}
void Firing(EventsManager& bus) {
    bus.OnCannonShooterShooting();
}
void Stopped(EventsManager& bus) {
    bus.OnCannonShooterStoppedShooting();
}

TEST_F(TutorialsTest, HintsLeaveForGoodOnceFollowedByALineThenAShot) {
    StartLevel();
    SetFirstCannonBalls(5);
    EXPECT_FALSE(pressHint->ActiveSelf());
    EXPECT_TRUE(shootHint->ActiveSelf());
    // The rows run in order on the same level, so each starts from the state the last one left.
    // The line swaps the shooting hint for the press hint, firing removes that too, and neither
    // stopping nor another line brings one back.
    const HintStep steps[] = {{"line drawn", LineDrawn, true, false},
                              {"firing", Firing, false, false},
                              {"stopped with balls left", Stopped, false, false},
                              {"another line", LineDrawn, false, false}};
    for (const HintStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.happen(*bus);
        EXPECT_EQ(pressHint->ActiveSelf(), step.pressHint);
        EXPECT_EQ(shootHint->ActiveSelf(), step.shootHint);
    }
}

TEST_F(TutorialsTest, AShotBeforeAnyLineLeavesNoPressHintToShow) {
    StartLevel();
    SetFirstCannonBalls(5);
    // Here firing comes first and counts as having followed both hints. The later line must not
    // bring up the press hint, as it would in the test above.
    const HintStep steps[] = {{"firing", Firing, false, false},
                              {"stopped with balls left", Stopped, false, false},
                              {"line drawn", LineDrawn, false, false}};
    for (const HintStep& step : steps) {
        SCOPED_TRACE(step.name);
        step.happen(*bus);
        EXPECT_EQ(pressHint->ActiveSelf(), step.pressHint);
        EXPECT_EQ(shootHint->ActiveSelf(), step.shootHint);
    }
}

TEST_F(TutorialsTest, DrawingALineEndsTheDemonstrationForGood) {
    StartLevel();
    EXPECT_TRUE(demo->ActiveSelf());
    bus->OnLineDrawed();
    EXPECT_FALSE(demo->ActiveSelf());
    EXPECT_TRUE(pressHint->ActiveSelf());

    // Undo, restart, and switching the level off and on are the ways a level can begin afresh.
    // None of them may bring the demonstration back.
    bus->OnUndoDrawing();
    bus->OnLevelRestart();
    level->RestartLevel();
    level->DisableLevel();
    level->EnableLevel();
    Frames(5);
    EXPECT_FALSE(demo->ActiveSelf());
}

TEST_F(TutorialsTest, ADisabledLevelsTutorialsHearNothing) {
    StartLevel();
    // Two listeners while the level is enabled, so the zeros below show that disabling it really
    // removed them.
    ASSERT_EQ(bus->CannonShooterShooting().SubscriberCount(), 2u);
    level->DisableLevel();
    EXPECT_EQ(bus->LineDrawed().SubscriberCount(), 0u);
    EXPECT_EQ(bus->CannonShooterShooting().SubscriberCount(), 0u);
    EXPECT_EQ(bus->CannonShooterStoppedShooting().SubscriberCount(), 0u);

    bus->OnLineDrawed();
    bus->OnCannonShooterShooting();
    // The events raised after disabling must change nothing: the demonstration and the shooting
    // hint stay marked active, and the press hint stays hidden.
    EXPECT_TRUE(demo->ActiveSelf());
    EXPECT_FALSE(pressHint->ActiveSelf());
    EXPECT_TRUE(shootHint->ActiveSelf());
}

TEST_F(TutorialsTest, TheOverlayHidesWhenPlayStartsAndReturnsOnlyForTheNextLevel) {
    SceneNode& overlay = Node("Overlay");
    // The component sits on its own node, apart from the overlay it hides, so hiding the overlay
    // does not switch off the component.
    Add<TutorialCanvasUI>("TutorialCanvas").m_Panel = &overlay;
    Start();
    bus->OnGameStarted();
    EXPECT_FALSE(overlay.ActiveSelf());
    // A restart keeps the player on the same level, so the overlay stays away; only moving on to
    // the next level brings it back.
    bus->OnLevelRestart();
    EXPECT_FALSE(overlay.ActiveSelf());
    bus->OnGoNextLevel();
    EXPECT_TRUE(overlay.ActiveSelf());
    bus->OnGameStarted();
    EXPECT_FALSE(overlay.ActiveSelf());
}

TEST_F(TutorialsTest, TheOverlayStepsAsideOnALevelThatTeachesWithItsOwnHint) {
    SceneNode& overlay = Node("Overlay");
    Add<TutorialCanvasUI>("TutorialCanvas").m_Panel = &overlay;
    // A level with no tutorials under it, for comparison with the fixture's level, which has its
    // own.
    Level& plain = Node("PlainLevel").AddComponent<Level>();
    Start();
    bus->OnGoNextLevel();
    bus->OnLevelsChange(plain);
    EXPECT_TRUE(overlay.ActiveSelf());
    // Moving on shows the overlay first, and the level change that follows hides it again if the
    // new level has its own hint. The events must come in this order.
    bus->OnGoNextLevel();
    bus->OnLevelsChange(*level);
    EXPECT_FALSE(overlay.ActiveSelf());
}

} // namespace
} // namespace brimful
