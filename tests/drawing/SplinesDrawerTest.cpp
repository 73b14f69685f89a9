/*
 * Exercises the line drawer by raising touch, firing, undo and level events on the bus, then
 * reading back its lines, their curves and edge shapes, the drawing sound and the pool. A stroke
 * becomes a line once a move lies at least 0.6 from its start. That move leaves a single point,
 * later moves carry the end, and the lift sets it and raises LineDrawed. Lines return to the pool
 * on undo, on a restart or next level, or when a new one exceeds the cap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "cannons/CannonsTestKit.h"
#include "input/InputDetector.h"
#include "input/SplinesDrawer.h"
#include "platform/render/DisplayPose.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

namespace brimful {
namespace {

using kit::TestWorld;

// Screen pixel of a world point: the camera shows world x 0 to 32 and y -8 to 8 on 2048 x 1024
// pixels, 64 pixels per world unit.
Vec3 Px(Vec2 world) {
    // Only y needs an offset: the camera stands at x 16, so world x 0 falls on the left edge,
    // while world y 0 falls halfway up the 1024 pixels. World (1, 1) becomes pixel (64, 576).
    return {world.x * 64, world.y * 64 + 512, 0};
}

// A button in the bottom-left corner of the screen: pixels 0 to 200, world x 0 to 3.125, y below -4.875.
constexpr Vec2 kOnButton{2, -6};

// Scene shared by most tests here: one drawer with its sound and one interface button. Touches are
// raised on the bus by hand, so no finger has to be simulated, and a touch may even begin at a
// point the button covers.
class SplinesDrawerTest : public ::testing::Test {
protected:
    SplinesDrawerTest() {
        Camera& camera = world.MainCamera();
        camera.SetScreenSize({2048, 1024});
        camera.SetOrthographicSize(8);
        camera.SetPosition({16, 0, -10}); // the conversion gives depth -10; lines must still lie at z = 0
        world.scene->CreateNode("Input").AddComponent<InputDetector>();
        SceneNode& drawerNode = world.scene->CreateNode("Drawer");
        sound = &drawerNode.AddComponent<SoundSource>();
        drawer = &drawerNode.AddComponent<SplinesDrawer>();
        drawer->m_SplineLineTemplate = &world.lineTemplate;
        drawer->m_DrawingAudioSource = sound;
        SceneNode& button = world.scene->CreateNode("Button");
        button.SetLayer(SceneNode::kUiLayer);
        UiElement& element = button.AddComponent<UiElement>();
        element.m_Rect = {{0, 0}, {100, 100}, {200, 200}};
        world.log.Watch(world.bus->LineDrawed(), "LineDrawed");
        world.Start();
        world.Frame();
    }

    void Begin(Vec2 p) { world.bus->OnInputBegan(Px(p)); }
    void Move(Vec2 p) { world.bus->OnInputContinued(Px(p)); }
    void End(Vec2 p) { world.bus->OnInputEnd(Px(p)); }
    // Draws a whole line and returns it. The first Move creates it as a single point and the
    // second carries its end to the target. The two points must be at least 0.6 apart and the last
    // one off the button; otherwise no line is made and back() gives an older line, or is
    // undefined on an empty list.
    SplineLine& Stroke(Vec2 from, Vec2 to) {
        Begin(from);
        Move(to);
        Move(to);
        End(to);
        return *drawer->SpawnedSplineLines().back();
    }
    const std::vector<SplineLine*>& Lines() const { return drawer->SpawnedSplineLines(); }
    static Vec3 Start(const SplineLine& line) { return line.m_Curve->GetControlPointWorld(0); }
    // Shares its name with the End above: given a point it lifts the finger, given a line it reads
    // where that line ends.
    static Vec3 End(const SplineLine& line) { return line.m_Curve->GetControlPointWorld(1); }
    bool Playing() const { return world.mixer.IsPlaying(*sound); }

    TestWorld world;
    SoundSource* sound = nullptr;
    SplinesDrawer* drawer = nullptr;
};

// The threshold is measured straight from the start, not along the path. The wandering case
// travels well over 0.6 in total, yet its points lie 0.5, 0.5, 0.45 and 0.599 from (1, 0).
TEST_F(SplinesDrawerTest, TouchesThatStayWithinTheThresholdMakeNothing) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
    };
    const float inside = 0.599f; // just inside, after the round trip through screen pixels
    const std::vector<Case> cases{
        {"a tap", {}},
        {"a short stroke", {{1, inside}}},
        {"wandering about", {{1.5f, 0}, {1, 0.5f}, {0.6f, -0.2f}, {1, inside}}},
    };
    // The cases run in one scene without a reset, so the zero counts also show that no earlier
    // case left anything behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin({1, 0});
        for (Vec2 m : c.moves) Move(m);
        End(c.moves.empty() ? Vec2{1, 0} : c.moves.back());

        EXPECT_TRUE(Lines().empty());
        EXPECT_EQ(sound->PlayCount(), 0);
        EXPECT_EQ(world.log.Count("LineDrawed"), 0);
    }
}

TEST_F(SplinesDrawerTest, LineStartsAtTheStrokesStartOnceThresholdIsReachedAndItsEndFollowsTheFinger) {
    Begin({1, 1});
    Move({1.6f, 1}); // exactly 0.6 away

    ASSERT_EQ(Lines().size(), 1u);
    SplineLine& line = *Lines().front();
    EXPECT_EQ(drawer->CurrentSplineLine(), &line);
    EXPECT_EQ(Start(line), Vec3(1, 1, 0));
    EXPECT_EQ(End(line), Vec3(1, 1, 0)); // a single point in this move
    EXPECT_EQ(line.m_EdgeShape->Points(), std::vector<Vec2>{Vec2(1, 1)});
    EXPECT_TRUE(Playing());
    // The stored first point keeps the depth of the screen conversion, while the line's own points
    // are put at z = 0.
    EXPECT_EQ(drawer->FirstPoint().z, -10.0f);

    Move({3, 2});
    EXPECT_EQ(End(line), Vec3(3, 2, 0));
    EXPECT_EQ(world.log.Count("LineDrawed"), 0);

    End({4, 1});
    EXPECT_EQ(Start(line), Vec3(1, 1, 0));
    EXPECT_EQ(End(line), Vec3(4, 1, 0));
    EXPECT_EQ(line.m_EdgeShape->Points(), (std::vector<Vec2>{Vec2(1, 1), Vec2(4, 1)}));
    EXPECT_FALSE(line.m_Pencil->ActiveSelf());
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(drawer->HasCreatedSpline());
    EXPECT_EQ(world.log.Count("LineDrawed"), 1);
}

TEST_F(SplinesDrawerTest, StrokeLeavingTheThresholdOverTheInterfaceCreatesItsLineAtTheFirstMoveOffIt) {
    Begin({5, -6});
    // The finger is now 3 units from its start, far past the threshold, but at pixel (128, 128),
    // inside the button. That alone holds the line back.
    Move(kOnButton);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(sound->PlayCount(), 0);

    Move({4, -3});

    ASSERT_EQ(Lines().size(), 1u);
    // The line starts where the touch began, not where it left the button at (4, -3).
    EXPECT_EQ(Start(*Lines().front()), Vec3(5, -6, 0));
    Move({4, -2});
    EXPECT_EQ(End(*Lines().front()), Vec3(4, -2, 0));
}

TEST_F(SplinesDrawerTest, MovesBackInsideTheThresholdLeaveTheEndButTheLiftSetsIt) {
    Begin({0, 0});
    Move({2, 0});
    Move({3, 0});
    SplineLine& line = *Lines().front();

    // 0.25 from the start is under the threshold, so this move is ignored and the end stays at 3.
    // The lift below is not measured against the threshold and does set the end.
    Move({0.25f, 0});
    EXPECT_EQ(End(line), Vec3(3, 0, 0));

    End({0.25f, 0});
    EXPECT_EQ(End(line), Vec3(0.25f, 0, 0));
    EXPECT_EQ(world.log.Count("LineDrawed"), 1);
}

TEST_F(SplinesDrawerTest, AfterTheCannonsFireTheStrokeStopsDrawingButItsLiftStillFinishesTheLine) {
    Begin({0, 0});
    Move({2, 0});
    Move({3, 0});
    SplineLine& line = *Lines().front();

    // Firing blocks moves only. The lift must still get through, or the line would be left
    // unfinished and LineDrawed never raised for it.
    world.bus->OnCannonShooterShooting();
    Move({5, 2});
    EXPECT_EQ(End(line), Vec3(3, 0, 0));

    End({4, 1});
    EXPECT_EQ(End(line), Vec3(4, 1, 0));
    EXPECT_EQ(world.log.Count("LineDrawed"), 1);
}

TEST_F(SplinesDrawerTest, FiringBeforeALineExistsKeepsTheStrokeFromCreatingOneUntilTheNextTouchBegins) {
    Begin({0, 0});
    // Firing ends the stroke's chance of a line: no stop is raised in this test, so even a move of
    // 3 units creates nothing.
    world.bus->OnCannonShooterShooting();
    Move({3, 0});
    End({3, 0});
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(world.log.Count("LineDrawed"), 0);

    // A touch that began on the interface raised no InputBegan: the flag still holds.
    Move({5, 5});
    EXPECT_TRUE(Lines().empty());

    // The InputBegan inside Stroke is what clears the flag and lets lines be drawn again.
    Stroke({0, 0}, {3, 0});
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(world.log.Count("LineDrawed"), 1);
}

TEST_F(SplinesDrawerTest, UndoRemovesTheNewestLineFirstAndDoesNothingWhenNoneAreLeft) {
    std::vector<SplineLine*> drawn;
    for (float y : {1.0f, 2.0f, 3.0f}) drawn.push_back(&Stroke({0, y}, {2, y}));
    ASSERT_EQ(Lines(), drawn);

    // After the first undo the line at index 2 is gone, then 1, then 0. The rest must keep their
    // drawing order.
    for (int undone = 1; undone <= 3; ++undone) {
        world.bus->OnUndoDrawing();
        SplineLine* newest = drawn[static_cast<std::size_t>(3 - undone)];
        EXPECT_FALSE(world.Pool().IsSpawned(newest->Node()));
        EXPECT_EQ(Lines(), std::vector<SplineLine*>(drawn.begin(), drawn.end() - undone));
    }
    world.bus->OnUndoDrawing();
    EXPECT_TRUE(Lines().empty());
}

TEST_F(SplinesDrawerTest, StrokesReachNoFurtherThanThePlayfield) {
    struct Case {
        const char* name;
        Vec3 screenEnd;
        Vec3 end;
    };
    // Values no real screen reports. Each must still end on the playfield, x 0 to 32 and y -8 to
    // 8, because the edge shape goes on to the physics. In the third case x is kept, 640 / 64 =
    // 10, and y, which would be 38.875, is cut to 8.
    const float huge = 1e19f, nan = std::nanf("");
    const std::vector<Case> cases{
        {"far right and up", {huge, huge, 0}, {32, 8, 0}},
        {"far left and down", {-huge, -huge, 0}, {0, -8, 0}},
        {"beyond the top edge only", {640, 3000, 0}, {10, 8, 0}},
        {"not a number", {nan, nan, 0}, {0, -8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.bus->OnInputBegan(Px({5, 0}));
        world.bus->OnInputContinued(c.screenEnd);
        // The repeat is needed: the first move creates the line as a single point at its start,
        // and the second one sets its end.
        world.bus->OnInputContinued(c.screenEnd);
        ASSERT_FALSE(Lines().empty());
        const SplineLine& line = *Lines().back();
        EXPECT_EQ(End(line), c.end);
        world.bus->OnInputEnd(c.screenEnd);
        EXPECT_EQ(End(line), c.end);
        ASSERT_EQ(line.m_EdgeShape->Points().size(), 2u);
        EXPECT_EQ(line.m_EdgeShape->Points()[1], c.end.XY());
        world.Frame(); // the physics takes the edge
    }
    // A stroke that begins off the field starts on its edge.
    world.bus->OnInputBegan({-huge, 0, 0});
    world.bus->OnInputContinued(Px({3, 0}));
    EXPECT_EQ(Start(*Lines().back()), Vec3(0, -8, 0));
}

TEST_F(SplinesDrawerTest, OneLineMoreThanTheCapReturnsTheOldestToThePool) {
    const std::size_t cap = SplinesDrawer::kMaxLines;
    std::vector<SplineLine*> drawn;
    for (std::size_t i = 0; i < cap; ++i) {
        // Rows 0.4 apart, starting near the bottom. Each line ends at x 4, clear of the button
        // that reaches to 3.125, since a move over it would create nothing.
        const float y = -7.5f + 0.4f * static_cast<float>(i);
        drawn.push_back(&Stroke({1, y}, {4, y}));
    }
    ASSERT_EQ(Lines(), drawn);
    SplineLine& newest = Stroke({10, 0}, {14, 0});

    ASSERT_EQ(Lines().size(), cap);
    EXPECT_EQ(Lines().front(), drawn[1]);
    EXPECT_EQ(Lines().back(), &newest);
    EXPECT_EQ(Start(newest), Vec3(10, 0, 0));
    EXPECT_EQ(End(newest), Vec3(14, 0, 0));
    EXPECT_EQ(world.log.Count("LineDrawed"), static_cast<int>(cap) + 1);
    // The oldest went back to the pool and came out again as the newest: the pool holds no more
    // lines than the cap, however many strokes are drawn.
    EXPECT_EQ(&newest, drawn.front());
    EXPECT_EQ(world.Pool().FreeCount(world.lineTemplate), 0);
    // Each of these strokes pushes out one more of the first lines, drawn[1] to drawn[3], which
    // leaves drawn[4] as the oldest.
    for (int i = 0; i < 3; ++i) Stroke({10, 2.0f + static_cast<float>(i)}, {14, 2});
    EXPECT_EQ(Lines().size(), cap);
    EXPECT_EQ(Lines().front(), drawn[4]);
    EXPECT_EQ(world.Pool().FreeCount(world.lineTemplate), 0);
}

// How strongly a line is drawn: 1 unless a display pose fades it.
float Strength(const SplineLine& line) {
    const DisplayPose* pose = const_cast<SplineLine&>(line).Node().GetComponent<DisplayPose>();
    return pose ? pose->m_Alpha : 1.0f;
}

// Follows the mark on the oldest line through each way it can change: reaching the fading count,
// undo, passing the cap and a restart. LineGoingNext and the drawn strength must agree at every
// step, and no more than one line is faded at a time.
TEST_F(SplinesDrawerTest, NearTheCapTheOldestLineIsDrawnFadedUntilItGoesOrThereIsRoomAgain) {
    const std::size_t fadeFrom = SplinesDrawer::kFadeOldestFrom;
    ASSERT_LT(fadeFrom, SplinesDrawer::kMaxLines);
    auto lineAt = [&](std::size_t i) -> SplineLine& {
        // The remainder keeps the rows on the field, from -7.5 up to 6.5, however large i gets.
        // Index 40 falls on row 4, y -5.9.
        const float y = -7.5f + 0.4f * static_cast<float>(i % 36);
        return Stroke({1, y}, {4, y});
    };
    // Stops one line short of the fading count, so the next stroke is the one that reaches it.
    for (std::size_t i = 0; i + 1 < fadeFrom; ++i) lineAt(i);
    for (const SplineLine* line : Lines()) EXPECT_EQ(Strength(*line), 1.0f);
    EXPECT_EQ(drawer->LineGoingNext(), nullptr);

    lineAt(fadeFrom); // a few lines before the cap: the oldest is marked
    SplineLine* oldest = Lines().front();
    EXPECT_EQ(drawer->LineGoingNext(), oldest);
    EXPECT_LT(Strength(*oldest), 1.0f);
    for (std::size_t i = 1; i < Lines().size(); ++i) EXPECT_EQ(Strength(*Lines()[i]), 1.0f) << i;

    world.bus->OnUndoDrawing(); // room again: the oldest is drawn as the others
    EXPECT_EQ(drawer->LineGoingNext(), nullptr);
    EXPECT_EQ(Strength(*oldest), 1.0f);

    while (Lines().size() < SplinesDrawer::kMaxLines) lineAt(Lines().size());
    ASSERT_EQ(drawer->LineGoingNext(), oldest);
    // Taken before the next stroke, which removes the front line and moves this one into its
    // place.
    SplineLine* second = Lines()[1];
    // The line past the cap takes the faded one and comes back from the pool at full strength; the
    // next oldest fades in its place.
    SplineLine& newest = lineAt(40);
    EXPECT_EQ(&newest, oldest);
    // The same object was faded a moment ago. A pooled line that kept its old alpha would come
    // back half visible.
    EXPECT_EQ(Strength(newest), 1.0f);
    EXPECT_EQ(drawer->LineGoingNext(), second);
    EXPECT_LT(Strength(*second), 1.0f);

    world.bus->OnLevelRestart(); // every line back in the pool, none of them faded
    EXPECT_EQ(drawer->LineGoingNext(), nullptr);
    EXPECT_EQ(Strength(*second), 1.0f);
    SplineLine& first = lineAt(0);
    EXPECT_EQ(Strength(first), 1.0f);
}

// Runs each way a level can end against a way of going on. After the end, the stroke under way and
// new touches do nothing while the lines stay in view; the restart or next level then clears them
// and lets drawing resume. Each case gets a world of its own, so no state carries over.
TEST(SplinesDrawerLevelTest, LevelEndsStopDrawingAndRestartsClearAndAllowItAgain) {
    using Raise = std::function<void(EventsManager&)>;
    struct Case {
        const char* name;
        Raise end, resume;
    };
    const Raise won = [](EventsManager& bus) { bus.OnLevelWon(10, 1); };
    const Raise lost = [](EventsManager& bus) { bus.OnLevelLost(); };
    const Raise restart = [](EventsManager& bus) { bus.OnLevelRestart(); };
    const Raise next = [](EventsManager& bus) { bus.OnGoNextLevel(); };
    const std::vector<Case> cases{
        {"won, next level", won, next},
        {"lost, restart", lost, restart},
        {"won, restart", won, restart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Camera& camera = world.MainCamera();
        // The orthographic size is left at its default, and the exact points checked at the end
        // need it to give 64 pixels per unit.
        camera.SetScreenSize({2048, 1024});
        camera.SetPosition({16, 0, -10});
        SceneNode& node = world.scene->CreateNode("Drawer");
        SoundSource& sound = node.AddComponent<SoundSource>();
        SplinesDrawer& drawer = node.AddComponent<SplinesDrawer>();
        drawer.m_SplineLineTemplate = &world.lineTemplate;
        drawer.m_DrawingAudioSource = &sound;
        world.Start();
        EventsManager& bus = *world.bus;
        bus.OnInputBegan(Px({0, 0}));
        bus.OnInputContinued(Px({2, 0}));
        bus.OnInputEnd(Px({2, 0}));
        bus.OnInputBegan(Px({0, 1}));
        bus.OnInputContinued(Px({2, 1})); // a stroke under way when the level ends
        ASSERT_EQ(drawer.SpawnedSplineLines().size(), 2u);
        // A copy, because the drawer's own list is emptied when play resumes and these lines are
        // still checked after that.
        const std::vector<SplineLine*> before = drawer.SpawnedSplineLines();

        c.end(bus);
        // The end of the level itself must silence the sound, as the finger has not been lifted
        // yet.
        EXPECT_FALSE(world.mixer.IsPlaying(sound));
        bus.OnInputContinued(Px({3, 1}));
        bus.OnInputEnd(Px({3, 1}));
        bus.OnInputBegan(Px({0, 3}));
        bus.OnInputContinued(Px({2, 3}));
        EXPECT_EQ(drawer.SpawnedSplineLines(), before); // nothing drawn, and the lines stay
        for (SplineLine* line : before) EXPECT_TRUE(world.Pool().IsSpawned(line->Node()));
        // Lifted before play resumes, so the stroke drawn afterwards starts from a finished touch.
        bus.OnInputEnd(Px({2, 3}));

        c.resume(bus);
        EXPECT_TRUE(drawer.SpawnedSplineLines().empty());
        for (SplineLine* line : before) EXPECT_FALSE(world.Pool().IsSpawned(line->Node()));
        EXPECT_FALSE(drawer.HasCreatedSpline());

        // The first stroke after it draws a line of its own, visible and in the list.
        bus.OnInputBegan(Px({0, 4}));
        bus.OnInputContinued(Px({2, 4}));
        bus.OnInputContinued(Px({3, 4}));
        bus.OnInputEnd(Px({3, 4}));
        ASSERT_EQ(drawer.SpawnedSplineLines().size(), 1u);
        const SplineLine& line = *drawer.SpawnedSplineLines().front();
        EXPECT_TRUE(world.Pool().IsSpawned(line.Node()));
        EXPECT_EQ(line.m_Curve->GetControlPointWorld(0), Vec3(0, 4, 0));
        EXPECT_EQ(line.m_Curve->GetControlPointWorld(1), Vec3(3, 4, 0));
    }
}

} // namespace
} // namespace brimful
