/*
 * Runs balls, lines, boxes and trigger areas through a real Scene and checks what the physics
 * world does with them. A test builds nodes with the fixture's helpers, starts the scene and
 * advances it in fixed frames. It then compares node poses with the Box2D bodies behind them, or
 * reads what the trigger recorders heard. The tests cover resting contact, delivery of trigger
 * contacts when a listener changes the scene, deactivation and teleporting, and stepping without
 * allocations. The last group covers coasting, where a ball far below every piece leaves Box2D's
 * step and must still move as if it had stayed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "platform/Engine.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/Scene.h"
#include "support/AllocationCounter.h"

namespace brimful {
namespace {

// Every frame lasts the same time, so a frame count is a duration on any machine: 60 frames are
// one second, 240 are four.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBallRadius = 0.2f;

// Counts the trigger contacts its node hears; may act on another node or shape when it hears one.
class TriggerRecorder : public Component {
    BRIMFUL_COMPONENT(TriggerRecorder)
public:
    // RecycleTarget switches the target off and on within one callback. The target is active again
    // when the callback returns, so asking only whether it is active would not show that anything
    // happened.
    enum class Reaction { None, DeactivateTarget, RecycleTarget, DisableTargetShape };

    int m_Count = 0;
    int m_Order = 0; // when it last heard one, among all recorders
    Shape2D* m_LastOther = nullptr;
    Reaction m_Reaction = Reaction::None;
    // Not owned, and used without a null check, so it must be set whenever the reaction is
    // anything but None.
    SceneNode* m_Target = nullptr;

protected:
    // The count and the order are written before the reaction runs, so whatever a recorder hears
    // because of the reaction, or after it, gets a higher order than this contact.
    void OnTriggerBegan(Shape2D& other) override {
        ++m_Count;
        m_Order = ++s_Heard;
        m_LastOther = &other;
        switch (m_Reaction) {
        case Reaction::None:
            break;
        case Reaction::DeactivateTarget:
            m_Target->SetActive(false);
            break;
        case Reaction::RecycleTarget:
            m_Target->SetActive(false);
            m_Target->SetActive(true);
            break;
        case Reaction::DisableTargetShape:
            // Only the shape goes; the node stays active, so this reaches a different state from
            // the two reactions above. The target must have a Shape2D.
            m_Target->GetComponent<Shape2D>()->SetEnabled(false);
            break;
        }
    }

private:
    // Shared by every recorder and not reset between tests, so only the comparison of two orders
    // means anything, not their values. A recorder's order of 0 means it has heard nothing.
    static inline int s_Heard = 0;
};

// Each test gets its own engine and scene. The scene is not started here: every test calls Start
// itself, some before making their pieces and some after.
class PhysicsWorld2DTest : public ::testing::Test {
protected:
    PhysicsWorld2DTest() : m_Scene(std::make_unique<Scene>(m_Engine, "physics")) {}

    // Kind and radius are plain fields, so Rebuild comes after both are set; a field changed later
    // needs another Rebuild.
    SceneNode& MakeBall(Vec3 position, SceneNode* parent = nullptr, float radius = kBallRadius) {
        SceneNode& node = m_Scene->CreateNode("ball", parent);
        node.SetTag("Ball");
        node.SetLocalPosition(position);
        node.AddComponent<Body2D>();
        Shape2D& shape = node.AddComponent<Shape2D>();
        shape.m_Kind = Shape2D::Kind::Circle;
        shape.m_Radius = radius;
        shape.Rebuild();
        return node;
    }

    // The points go in through SetPoints, with no Rebuild call. The node gets no Body2D, so
    // nothing moves the line, and the shape is returned so that a test can give it new points
    // while the scene runs.
    Shape2D& MakeLine(const std::vector<Vec2>& points) {
        SceneNode& node = m_Scene->CreateNode("line");
        Shape2D& shape = node.AddComponent<Shape2D>();
        shape.m_Kind = Shape2D::Kind::Edge;
        shape.SetPoints(points);
        return shape;
    }

    // The size is the full width and height, not half of it: a floor of height 0.5 at y = 0 has
    // its top at 0.25. Like the line, the box has no Body2D and stays where its node is put.
    SceneNode& MakeBox(Vec3 position, Vec2 size, bool trigger) {
        SceneNode& node = m_Scene->CreateNode(trigger ? "trigger" : "floor");
        node.SetLocalPosition(position);
        Shape2D& shape = node.AddComponent<Shape2D>();
        shape.m_Kind = Shape2D::Kind::Box;
        shape.m_Size = size;
        shape.m_IsTrigger = trigger;
        shape.Rebuild();
        return node;
    }

    // The clock is set before the scene runs, so each scene frame works with the time step of that
    // same frame.
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_Engine.Time().BeginFrame(kFrame);
            m_Scene->Frame();
        }
    }

    // Reads the Box2D body and not the node, so a test can tell whether the two agree.
    static b2Vec2 BodyPosition(const SceneNode& node) {
        return node.GetComponent<Body2D>()->Handle()->GetPosition();
    }

    // Declared before the scene, which is built with a reference to it. Members are destroyed in
    // reverse order, so the scene goes while the engine still exists.
    Engine m_Engine;
    std::unique_ptr<Scene> m_Scene;
};

struct RestCase {
    const char* name;
    std::vector<Vec2> points;
    float dropX;
    float radius;
    float scale;
};

class BallRestTest : public PhysicsWorld2DTest, public ::testing::WithParamInterface<RestCase> {};

// The ball is made by hand and not with MakeBall, because the node's scale has to be in place
// before the shape is built. The scene is already running, so this also covers pieces added after
// Start.
TEST_P(BallRestTest, BallDroppedOnALineComesToRestOnIt) {
    const RestCase& c = GetParam();
    m_Scene->Start();
    MakeLine(c.points);
    SceneNode& ball = m_Scene->CreateNode("ball");
    ball.SetLocalScale({c.scale, c.scale, 1});
    ball.SetLocalPosition({c.dropX, 2.0f, 0});
    ball.AddComponent<Body2D>();
    Shape2D& shape = ball.AddComponent<Shape2D>();
    shape.m_Kind = Shape2D::Kind::Circle;
    shape.m_Radius = c.radius;
    shape.Rebuild();

    RunFrames(240);

    // The scale counts towards the radius: the ScaledBall case has radius 0.15 and scale 2, so its
    // centre rests at 0.3.
    const float restHeight = c.radius * c.scale; // the lines lie at y = 0
    EXPECT_NEAR(ball.WorldPosition().y, restHeight, 0.02f);
    EXPECT_NEAR(ball.WorldPosition().x, c.dropX, 0.05f);
    EXPECT_LT(ball.GetComponent<Body2D>()->Velocity().Length(), 0.01f);
}

// ThreePointsSecondSegment drops the ball at x = 1.5, between the second and third points, so a
// line that kept only its first segment would let it through.
INSTANTIATE_TEST_SUITE_P(
    Lines, BallRestTest,
    ::testing::Values(RestCase{"TwoPoints", {{-3, 0}, {3, 0}}, 0.5f, kBallRadius, 1},
                      RestCase{"ThreePointsSecondSegment", {{-3, 0}, {0, 0}, {3, 0}}, 1.5f, kBallRadius, 1},
                      RestCase{"ScaledBall", {{-3, 0}, {3, 0}}, -0.5f, 0.15f, 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct PointlessCase {
    const char* name;
    std::vector<Vec2> points;
};

class PointlessEdgeTest : public PhysicsWorld2DTest, public ::testing::WithParamInterface<PointlessCase> {};

// The ball starts at y = 1 and must be below -1 a second later, so it has to pass y = 0, where the
// points lie, without being stopped.
TEST_P(PointlessEdgeTest, EdgeWithoutLengthTouchesNothing) {
    m_Scene->Start();
    MakeLine(GetParam().points);
    SceneNode& ball = MakeBall({0, 1, 0});
    RunFrames(60);
    EXPECT_LT(ball.WorldPosition().y, -1.0f);
}

// SamePointTwice has the two points an edge needs but no length, so counting the points alone
// would not catch it.
INSTANTIATE_TEST_SUITE_P(Points, PointlessEdgeTest,
                         ::testing::Values(PointlessCase{"None", {}}, PointlessCase{"One", {{0, 0}}},
                                           PointlessCase{"SamePointTwice", {{0, 0}, {0, 0}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The area reaches from y = -0.5 to 0.5 and the ball overlaps it for several frames, yet each side
// hears one contact: it is reported when touching begins, not on every frame. Each side is given
// the other's shape.
TEST_F(PhysicsWorld2DTest, TriggerReportsOnceToItsNodeAndToTheBall) {
    SceneNode& trigger = MakeBox({0, 0, 0}, {2, 1}, true);
    auto& triggerRecorder = trigger.AddComponent<TriggerRecorder>();
    SceneNode& ball = MakeBall({0, 3, 0});
    auto& ballRecorder = ball.AddComponent<TriggerRecorder>();
    m_Scene->Start();

    RunFrames(90); // falls through the area and out below it

    EXPECT_EQ(triggerRecorder.m_Count, 1);
    EXPECT_EQ(triggerRecorder.m_LastOther, ball.GetComponent<Shape2D>());
    EXPECT_EQ(ballRecorder.m_Count, 1);
    EXPECT_EQ(ballRecorder.m_LastOther, trigger.GetComponent<Shape2D>());
    EXPECT_LT(ball.WorldPosition().y, -1.0f); // a trigger holds nothing up
}

TEST_F(PhysicsWorld2DTest, DisabledTriggerReportsNothing) {
    SceneNode& trigger = MakeBox({0, 0, 0}, {2, 1}, true);
    auto& triggerRecorder = trigger.AddComponent<TriggerRecorder>();
    SceneNode& ball = MakeBall({0, 3, 0});
    auto& ballRecorder = ball.AddComponent<TriggerRecorder>();
    m_Scene->Start();
    // Switched off after Start, so the change has to take effect in a running scene. Neither side
    // may hear the contact, the ball included.
    trigger.GetComponent<Shape2D>()->SetEnabled(false);

    RunFrames(90);

    EXPECT_EQ(triggerRecorder.m_Count, 0);
    EXPECT_EQ(ballRecorder.m_Count, 0);
}

// A cup takes the ball away (and the pool may hand the same object out again at once) while the
// contact is being delivered.
std::string ReactionName(TriggerRecorder::Reaction reaction) {
    switch (reaction) {
    case TriggerRecorder::Reaction::None:
        return "None";
    case TriggerRecorder::Reaction::DeactivateTarget:
        return "DeactivateTarget";
    case TriggerRecorder::Reaction::RecycleTarget:
        return "RecycleTarget";
    case TriggerRecorder::Reaction::DisableTargetShape:
        return "DisableTargetShape";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can still
    // warn when a new reaction is left out.
    return "Unknown";
}

class BallTakenAwayTest : public PhysicsWorld2DTest,
                          public ::testing::WithParamInterface<TriggerRecorder::Reaction> {};

TEST_P(BallTakenAwayTest, BallDoesNotHearTheContactAfterTheTriggerTookIt) {
    SceneNode& trigger = MakeBox({0, 0, 0}, {2, 1}, true);
    SceneNode& ball = MakeBall({0, 3, 0});
    auto& triggerRecorder = trigger.AddComponent<TriggerRecorder>();
    triggerRecorder.m_Reaction = GetParam();
    triggerRecorder.m_Target = &ball;
    auto& ballRecorder = ball.AddComponent<TriggerRecorder>();
    m_Scene->Start();

    // Stops at the first frame in which the trigger hears the ball. A recycled ball is active
    // again inside the area and could begin a new contact in a later frame, which would blur the
    // counts. The limit of 90 frames ends the loop if nothing is ever heard.
    for (int i = 0; i < 90 && triggerRecorder.m_Count == 0; ++i) RunFrames(1);

    ASSERT_EQ(triggerRecorder.m_Count, 1);
    // Heard at all, the ball heard it before the trigger took it away.
    EXPECT_TRUE(ballRecorder.m_Count == 0 || ballRecorder.m_Order < triggerRecorder.m_Order);
}

INSTANTIATE_TEST_SUITE_P(Reactions, BallTakenAwayTest,
                         ::testing::Values(TriggerRecorder::Reaction::DeactivateTarget,
                                           TriggerRecorder::Reaction::RecycleTarget),
                         [](const auto& info) { return ReactionName(info.param); });

// Two areas in the same place begin touching the ball in the same step; whichever hears it first
// acts on the other before that one's contact is delivered.
class PendingTriggerTest : public PhysicsWorld2DTest,
                           public ::testing::WithParamInterface<TriggerRecorder::Reaction> {};

TEST_P(PendingTriggerTest, ContactIsDroppedWhenItsNodeOrShapeChangedBeforeDelivery) {
    SceneNode& a = MakeBox({0, 0, 0}, {2, 1}, true);
    SceneNode& b = MakeBox({0, 0, 0}, {2, 1}, true);
    auto& recorderA = a.AddComponent<TriggerRecorder>();
    auto& recorderB = b.AddComponent<TriggerRecorder>();
    // Each area acts on the other, so the test holds whichever of the two contacts is delivered
    // first.
    recorderA.m_Reaction = recorderB.m_Reaction = GetParam();
    recorderA.m_Target = &b;
    recorderB.m_Target = &a;
    SceneNode& ball = MakeBall({0, 3, 0});
    auto& ballRecorder = ball.AddComponent<TriggerRecorder>();
    m_Scene->Start();

    for (int i = 0; i < 90 && recorderA.m_Count + recorderB.m_Count == 0; ++i) RunFrames(1);

    // The first area to hear the ball changes the other, whose waiting contact must then reach
    // nobody: one call for the two areas together, and one for the ball. This holds for
    // RecycleTarget too, where the second area is active again by the time its turn comes.
    EXPECT_EQ(recorderA.m_Count + recorderB.m_Count, 1);
    EXPECT_EQ(ballRecorder.m_Count, 1);
}

INSTANTIATE_TEST_SUITE_P(Reactions, PendingTriggerTest,
                         ::testing::Values(TriggerRecorder::Reaction::DeactivateTarget,
                                           TriggerRecorder::Reaction::RecycleTarget,
                                           TriggerRecorder::Reaction::DisableTargetShape),
                         [](const auto& info) { return ReactionName(info.param); });

TEST_F(PhysicsWorld2DTest, DeactivatedBodyLeavesTheSimulationAndReturnsWhereItsNodeIs) {
    SceneNode& container = m_Scene->CreateNode("container");
    container.SetLocalPosition({2, 0, 0});
    SceneNode& ball = MakeBall({0, 5, 0}, &container);
    m_Scene->Start();
    RunFrames(10);
    // Both pointers are kept to show later that switching the node off only disables the body: the
    // same body and the same fixture must come back.
    b2Body* body = ball.GetComponent<Body2D>()->Handle();
    const b2Fixture* fixture = body->GetFixtureList();
    // The node under its container follows the body.
    EXPECT_NEAR(ball.WorldPosition().x, body->GetPosition().x, 1e-4f);
    EXPECT_NEAR(ball.WorldPosition().y, body->GetPosition().y, 1e-4f);
    EXPECT_LT(ball.WorldPosition().y, 5.0f);

    // The parent is switched off and not the ball, so the body has to react to a change further up
    // the tree.
    container.SetActive(false);
    const Vec3 parked = ball.WorldPosition();
    RunFrames(30);
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_EQ(ball.WorldPosition(), parked);

    container.SetWorldPosition({-3, 0, 0}); // the body is not told: its node is not the one moved
    // The checks that follow run before another frame, so the body must take the node's pose
    // during SetActive. It was left at x = 2 and must now be at -3, the container's new x plus the
    // ball's local 0.
    container.SetActive(true);
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_EQ(ball.GetComponent<Body2D>()->Handle(), body);
    EXPECT_EQ(body->GetFixtureList(), fixture);
    EXPECT_NEAR(body->GetPosition().x, ball.WorldPosition().x, 1e-4f);
    EXPECT_NEAR(body->GetPosition().y, ball.WorldPosition().y, 1e-4f);
    EXPECT_NEAR(body->GetPosition().x, -3.0f, 1e-4f);

    const float before = ball.WorldPosition().y;
    RunFrames(10);
    EXPECT_LT(ball.WorldPosition().y, before);
    EXPECT_NEAR(ball.WorldPosition().x, -3.0f, 1e-3f);
}

TEST_F(PhysicsWorld2DTest, SettingTheNodePoseTeleportsARestingBody) {
    MakeLine({{-3, 0}, {3, 0}});
    SceneNode& ball = MakeBall({0, 1, 0});
    m_Scene->Start();
    RunFrames(180);
    b2Body* body = ball.GetComponent<Body2D>()->Handle();
    // The body has to be asleep here; otherwise the fall at the end would not show that setting
    // the pose wakes it.
    ASSERT_FALSE(body->IsAwake());

    ball.SetWorldPosition({1, 3, 0});
    ball.SetWorldEuler({0, 0, 30});
    // Read before any frame runs: setting the node's pose must reach the body at once. Box2D keeps
    // the angle in radians, hence the conversion below.
    EXPECT_FLOAT_EQ(body->GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 3.0f);
    EXPECT_NEAR(body->GetAngle() * Quat::kRadToDeg, 30.0f, 1e-3f);

    RunFrames(10);
    EXPECT_LT(ball.WorldPosition().y, 3.0f);
}

TEST_F(PhysicsWorld2DTest, ShapeWithoutBodyFollowsItsNodeAndWakesWhatRestsOnIt) {
    SceneNode& floor = MakeBox({0, 0, 0}, {4, 0.5f}, false);
    SceneNode& ball = MakeBall({0, 1, 0});
    m_Scene->Start();
    b2Body* body = ball.GetComponent<Body2D>()->Handle();
    // Moved a little, twice, the floor still carries the ball, which falls asleep on it again.
    for (float x : {0.1f, 0.2f}) {
        RunFrames(180);
        ASSERT_FALSE(body->IsAwake());
        // The box is 4 wide, so after a move of 0.1 or 0.2 it is still under the ball near x = 0.
        // The ball must settle and sleep again in the next 180 frames.
        floor.SetWorldPosition({x, 0, 0});
    }
    RunFrames(180);
    ASSERT_FALSE(body->IsAwake());
    const float resting = ball.WorldPosition().y;
    EXPECT_NEAR(resting, 0.25f + kBallRadius, 0.02f);

    // The floor now spans x = 8 to 12 and nothing is under the ball. A body left asleep would hang
    // in the air, so the fall shows that moving the shape woke it.
    floor.SetWorldPosition({10, 0, 0});
    RunFrames(30);
    EXPECT_LT(ball.WorldPosition().y, resting - 1.0f);
}

TEST_F(PhysicsWorld2DTest, PullingALineAlongAllocatesNothingAfterWarmUp) {
    Shape2D& line = MakeLine({});
    MakeBall({0, 1, 0});
    m_Scene->Start();
    std::vector<Vec2> points;
    // Room for both points up front, so the test's own vector does not allocate while allocations
    // are counted.
    points.reserve(2);
    points.push_back({-3, 0});
    line.SetPoints(points);
    points.push_back({3, 0});
    // Warm-up: the line changes and the scene steps on every frame, just as in the counted part,
    // so buffers that are kept can reach their size first.
    for (int i = 0; i < 30; ++i) {
        points[1] = {3.0f + 0.01f * static_cast<float>(i), 0};
        line.SetPoints(points);
        RunFrames(1);
    }

    std::size_t allocations = 0;
    {
        testing::AllocationCounter counter;
        for (int i = 0; i < 120; ++i) {
            // The far end sinks from y = 0 to -0.595 over the 120 frames, so the line really
            // changes on each counted frame but the first.
            points[1] = {3.0f, -0.005f * static_cast<float>(i)};
            line.SetPoints(points);
            RunFrames(1);
        }
        // Read before the expectations run, so that their own allocations are not counted.
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(line.Points().size(), 2u);
}

TEST_F(PhysicsWorld2DTest, SteppingWithContactsAndTriggersAllocatesNothingAfterWarmUp) {
    MakeLine({{-4, -3}, {4, -4}});
    SceneNode& trigger = MakeBox({0, -1, 0}, {8, 0.5f}, true);
    auto& recorder = trigger.AddComponent<TriggerRecorder>();
    // The balls start at heights from 2 to 11.5, so they reach the area and the sloping line at
    // different times, and contacts keep beginning while allocations are counted.
    for (int i = 0; i < 20; ++i)
        MakeBall({-3.0f + 0.3f * static_cast<float>(i), 2.0f + 0.5f * static_cast<float>(i), 0});
    m_Scene->Start();
    RunFrames(20);
    // Some balls may be heard during the warm-up, so the last check compares with this count:
    // without new contacts in the counted part, zero allocations would say nothing about
    // delivering them.
    const int before = recorder.m_Count;

    std::size_t allocations = 0;
    {
        testing::AllocationCounter counter;
        RunFrames(120);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(recorder.m_Count, before); // balls passed the area while counting
}

// --- coasting: bodies far below every piece fall on their own -----------------------------------

class CoastingTest : public PhysicsWorld2DTest {
protected:
    static constexpr float kCoastBelow = -5.0f;

    // A kill zone far below: a trigger whose shape the world keeps as a drain.
    SceneNode& MakeDrain(float y) {
        // 400 wide and 4 high: it spans x = -200 to 200, which takes in balls dropped at -100 and
        // 100, and reaches 2 above and below the given y.
        SceneNode& drain = MakeBox({0, y, 0}, {400, 4}, true);
        m_Scene->Get<PhysicsWorld2D>().AddDrain(*drain.GetComponent<Shape2D>());
        return drain;
    }

    // The call only permits coasting below that height. The ball must also be below every solid
    // piece and away from the drain, as the rule cases show.
    SceneNode& MakeCoastingBall(Vec3 position) {
        SceneNode& ball = MakeBall(position);
        ball.GetComponent<Body2D>()->AllowCoastingBelow(kCoastBelow);
        return ball;
    }

    static bool Coasting(const SceneNode& ball) { return ball.GetComponent<Body2D>()->IsCoasting(); }
};

// Two balls fall from the same height with the same spin, one allowed to coast and one left to
// Box2D. They start 200 apart in x so they cannot touch, and that offset is taken out when their
// positions are compared.
TEST_F(CoastingTest, BallBelowEverythingFallsAsBox2DWouldAndStillReachesTheDrain) {
    SceneNode& drain = MakeDrain(-300);
    auto& drainRecorder = drain.AddComponent<TriggerRecorder>();
    SceneNode& coaster = MakeCoastingBall({-100, 0, 0});
    SceneNode& twin = MakeBall({100, 0, 0});
    // Left to Box2D all the way, and not a piece the other must stay above.
    twin.GetComponent<Body2D>()->AllowCoastingBelow(-1e9f);
    auto& coasterRecorder = coaster.AddComponent<TriggerRecorder>();
    m_Scene->Start();
    coaster.GetComponent<Body2D>()->SetAngularVelocity(90);
    twin.GetComponent<Body2D>()->SetAngularVelocity(90);

    RunFrames(120); // two seconds: far below the height it may coast from

    EXPECT_TRUE(Coasting(coaster));
    EXPECT_FALSE(coaster.GetComponent<Body2D>()->Handle()->IsEnabled()); // out of Box2D's step
    EXPECT_FALSE(Coasting(twin));
    EXPECT_EQ(m_Scene->Get<PhysicsWorld2D>().CoastingCount(), 1u);
    const Vec3 c = coaster.WorldPosition(), t = twin.WorldPosition();
    EXPECT_NEAR(c.y, t.y, 1e-3f);
    EXPECT_NEAR(c.x + 200, t.x, 1e-3f);
    EXPECT_NEAR(coaster.GetComponent<Body2D>()->Velocity().y, twin.GetComponent<Body2D>()->Velocity().y,
                1e-3f);
    EXPECT_NEAR(coaster.GetComponent<Body2D>()->AngularVelocity(),
                twin.GetComponent<Body2D>()->AngularVelocity(), 1e-3f);
    // The remainder brings the difference into -180 to 180, so angles on either side of a full
    // turn still count as close: 359.995 and 0 differ by 0.005, not by almost 360.
    EXPECT_NEAR(std::remainder(coaster.LocalRotation().ZDegrees() - twin.LocalRotation().ZDegrees(), 360.0f),
                0.0f, 1e-2f);

    RunFrames(400); // both reach the drain: the coasting ball as the one Box2D stepped

    // One contact from each ball. A coasting ball's body is disabled and cannot touch anything, so
    // it must have been back in Box2D's step by the time it met the drain.
    EXPECT_EQ(drainRecorder.m_Count, 2);
    EXPECT_EQ(coasterRecorder.m_Count, 1);
    EXPECT_EQ(coasterRecorder.m_LastOther, drain.GetComponent<Shape2D>());
}

struct StayCase {
    const char* name;
    float ballY;
    float boxY; // a solid box below the ball, or none at NaN
    float drainY;
    bool coasts;
};

class CoastingRuleTest : public CoastingTest, public ::testing::WithParamInterface<StayCase> {};

TEST_P(CoastingRuleTest, BallCoastsOnlyBelowEveryPieceAndTheGivenHeightAndAwayFromTheDrain) {
    const StayCase& c = GetParam();
    MakeDrain(c.drainY);
    // NaN compares unequal to everything, itself included, so only isnan can tell that a case has
    // no box.
    if (!std::isnan(c.boxY)) MakeBox({0, c.boxY, 0}, {20, 1}, false);
    SceneNode& ball = MakeCoastingBall({0, c.ballY, 0});
    m_Scene->Start();

    RunFrames(30);

    EXPECT_EQ(Coasting(ball), c.coasts);
}

// The cases differ from BelowEverything in one condition each. A solid at -200 keeps a ball at -10
// from coasting although it is far away, while the drain at -300 does not. In AtTheDrain the
// area's top is at -12 + 2 = -10, just where the ball starts.
INSTANTIATE_TEST_SUITE_P(Places, CoastingRuleTest,
                         ::testing::Values(StayCase{"BelowEverything", -10, NAN, -300, true},
                                           StayCase{"AboveItsHeight", 20, NAN, -300, false},
                                           StayCase{"AboveASolidFarBelow", -10, -200, -300, false},
                                           StayCase{"BelowASolid", -10, 0, -300, true},
                                           StayCase{"AtTheDrain", -10, NAN, -12, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoastingTest, RisingMovedOrDeactivatedBallRejoinsTheSimulation) {
    MakeDrain(-300);
    SceneNode& ball = MakeCoastingBall({0, -10, 0});
    m_Scene->Start();
    Body2D& body = *ball.GetComponent<Body2D>();
    RunFrames(10);
    ASSERT_TRUE(body.IsCoasting());

    // A new velocity is given a frame to take effect before the check, while the move and the
    // deactivation further down must end coasting at once.
    body.SetVelocity({0, 30});
    RunFrames(1);
    EXPECT_FALSE(body.IsCoasting());
    EXPECT_TRUE(body.Handle()->IsEnabled());
    EXPECT_EQ(m_Scene->Get<PhysicsWorld2D>().CoastingCount(), 0u);

    // Long enough for the ball to rise, turn and fall below the coasting height again.
    RunFrames(400);
    ASSERT_TRUE(body.IsCoasting()); // falling again
    ball.SetLocalPosition({0, -20, 0});
    EXPECT_FALSE(body.IsCoasting());
    EXPECT_TRUE(body.Handle()->IsEnabled());

    RunFrames(10);
    ASSERT_TRUE(body.IsCoasting());
    ball.SetActive(false);
    EXPECT_FALSE(body.IsCoasting());
    EXPECT_EQ(m_Scene->Get<PhysicsWorld2D>().CoastingCount(), 0u);
    // Moved while inactive, so the body has to pick up the new height when the node is switched on
    // again.
    ball.SetLocalPosition({0, 50, 0});
    ball.SetActive(true);
    EXPECT_TRUE(body.Handle()->IsEnabled());
    EXPECT_NEAR(BodyPosition(ball).y, 50.0f, 1e-4f);
}

TEST_F(CoastingTest, ADrainTakenAwayTakesNoMoreBalls) {
    SceneNode& drain = MakeDrain(-60);
    auto& drainRecorder = drain.AddComponent<TriggerRecorder>();
    SceneNode& ball = MakeCoastingBall({0, -10, 0});
    m_Scene->Start();
    RunFrames(10);
    ASSERT_TRUE(Coasting(ball));
    // The ball is already coasting when the drain is withdrawn, so the world must drop it for
    // balls on their way down, not only for those that start to coast later.
    m_Scene->Get<PhysicsWorld2D>().RemoveDrain(*drain.GetComponent<Shape2D>());

    RunFrames(240);

    EXPECT_EQ(drainRecorder.m_Count, 0); // it is now a piece like any other, below the coasting ball
    // The area reaches down to -62, so a ball below -70 has passed right through its height
    // without either stopping or being heard.
    EXPECT_LT(ball.WorldPosition().y, -70.0f);
}

} // namespace
} // namespace brimful
