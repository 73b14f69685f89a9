/*
 * Tests how the animator poses a node as triggers move it between states. The fixture builds one
 * bar with a hidden and a shown pose, and the tests advance time in fixed frames or by direct
 * steps. Expected positions follow from linear blending over half a second, which is 30 frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/anim/StateAnimator.h"
#include "platform/scene/Scene.h"

namespace brimful {
namespace {

constexpr float kFrame = 1.0f / 60;
const Vec3 kShownPosition{0, 0, 0};
const Vec3 kHiddenPosition{0, -120, 0};

// A settings bar that slides between a hidden and a shown pose on the triggers "Show" and "Hide".
class StateAnimatorTest : public ::testing::Test {
protected:
    // The bar is placed at (5, 5, 5), which matches neither pose, so a test can tell that the
    // animator moved it. The scene is started but no frame has run yet.
    StateAnimatorTest() : m_Scene(std::make_unique<Scene>(m_Engine, "anim")) {
        SceneNode& holder = m_Scene->CreateNode("settings");
        m_Bar = &m_Scene->CreateNode("bar", &holder);
        m_Animator = &holder.AddComponent<StateAnimator>();
        m_Animator->AddState({"Hidden", {{m_Bar, kHiddenPosition, {0, 0, 0}, {1, 1, 1}}}, 0.5f});
        m_Animator->AddState({"Shown", {{m_Bar, kShownPosition, {0, 0, 90}, {2, 2, 2}}}, 0.5f});
        m_Animator->AddTransition("Show", "Shown");
        m_Animator->AddTransition("Hide", "Hidden");
        m_Animator->SetDefaultState("Hidden");
        m_Bar->SetLocalPosition({5, 5, 5});
        m_Scene->Start();
    }

    // The clock is advanced before the scene runs, so each scene frame sees a step of kFrame.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_Engine.Time().BeginFrame(kFrame);
            m_Scene->Frame();
        }
    }

    // Declared before the scene, so it is built first and destroyed last; the scene is constructed
    // with it.
    Engine m_Engine;
    std::unique_ptr<Scene> m_Scene;
    SceneNode* m_Bar = nullptr;
    StateAnimator* m_Animator = nullptr;
};

TEST_F(StateAnimatorTest, DefaultStateIsPosedOnTheFirstStepWithoutBlend) {
    // Starting the scene enters no state; the first frame does, and it sets the pose in full
    // although the state has a 0.5 second blend.
    EXPECT_EQ(m_Animator->CurrentState(), "");
    Frames(1);
    EXPECT_EQ(m_Animator->CurrentState(), "Hidden");
    EXPECT_EQ(m_Bar->LocalPosition(), kHiddenPosition);
}

TEST_F(StateAnimatorTest, ShowAndHideBlendFromThePoseTheStateWasEnteredIn) {
    Frames(1);
    m_Animator->SetTrigger("Show");
    EXPECT_EQ(m_Animator->CurrentState(), "Shown");
    Frames(15); // half of the blend
    // Half of the way from -120 to 0 is -60; the turn is likewise at 45 of 90 degrees and the
    // scale at 1.5 between 1 and 2.
    EXPECT_NEAR(m_Bar->LocalPosition().y, kHiddenPosition.y * 0.5f, 1e-3f);
    EXPECT_NEAR(m_Bar->LocalEuler().z, 45, 1e-3f);
    EXPECT_NEAR(m_Bar->LocalScale().x, 1.5f, 1e-4f);

    m_Animator->SetTrigger("Hide"); // half-way open: closing starts from here
    Frames(15);
    // Closing began at -60, so half of the way to -120 is -90, which is 0.75 of the hidden
    // position. A blend that began at the full shown pose would give -60 here.
    EXPECT_NEAR(m_Bar->LocalPosition().y, kHiddenPosition.y * 0.75f, 1e-3f);
    Frames(15);
    // The finished blend must land exactly on the target pose, hence the comparison without
    // tolerance.
    EXPECT_EQ(m_Bar->LocalPosition(), kHiddenPosition);
    EXPECT_EQ(m_Bar->LocalScale(), Vec3::One());

    m_Animator->SetTrigger("Show");
    Frames(30);
    EXPECT_EQ(m_Bar->LocalPosition(), kShownPosition);
    EXPECT_EQ(m_Bar->LocalEuler(), Vec3(0, 0, 90));
    EXPECT_EQ(m_Bar->LocalScale(), Vec3(2, 2, 2));
    const std::vector<std::string> fired{"Show", "Hide", "Show"};
    // The log keeps repeated triggers in the order they were fired.
    EXPECT_EQ(m_Animator->FiredTriggers(), fired);
}

// No transition is named "Wave", so the state and pose stay, yet the trigger still appears in the
// log.
TEST_F(StateAnimatorTest, UnknownTriggerIsRecordedButChangesNothing) {
    Frames(1);
    m_Animator->SetTrigger("Wave");
    Frames(30);
    EXPECT_EQ(m_Animator->CurrentState(), "Hidden");
    EXPECT_EQ(m_Bar->LocalPosition(), kHiddenPosition);
    EXPECT_EQ(m_Animator->FiredTriggers(), std::vector<std::string>{"Wave"});
}

TEST_F(StateAnimatorTest, DisabledAnimatorNeitherRunsNorPoses) {
    Frames(1);
    m_Animator->SetEnabled(false);
    m_Animator->SetTrigger("Show");
    m_Bar->SetLocalPosition({7, 7, 0}); // moved by something else, e.g. physics
    Frames(60);
    // Even a direct step of twice the blend time must leave the bar where it was put.
    m_Animator->Step(1.0f);
    EXPECT_EQ(m_Bar->LocalPosition(), Vec3(7, 7, 0));

    // The trigger sent while disabled is not lost: once enabled, 30 frames bring the bar to the
    // shown pose.
    m_Animator->SetEnabled(true);
    Frames(30);
    EXPECT_EQ(m_Bar->LocalPosition(), kShownPosition);
}

TEST_F(StateAnimatorTest, StepAppliesThePoseAtOnce) {
    // With a blend time of 0 the whole pose is reached in a single step, however short.
    m_Animator->AddState({"Standing", {{m_Bar, {1, 2, 0}, {0, 0, 0}, {1, 1, 1}}}, 0});
    m_Animator->AddTransition("Stand", "Standing");
    Frames(1);
    m_Animator->SetEnabled(false);
    m_Bar->SetLocalPosition({9, -3, 0});
    m_Animator->SetTrigger("Stand");

    m_Animator->SetEnabled(true);
    m_Animator->Step(kFrame);
    EXPECT_EQ(m_Bar->LocalPosition(), Vec3(1, 2, 0));

    m_Animator->SetTrigger("Show"); // a blended state: one step moves it by that step's share
    // A step of 0.125 out of 0.5 seconds is a quarter of the blend, so the bar goes from (1, 2)
    // towards (0, 0) and stands at (0.75, 1.5).
    m_Animator->Step(0.125f);
    EXPECT_NEAR(m_Bar->LocalPosition().x, 0.75f, 1e-5f);
    EXPECT_NEAR(m_Bar->LocalPosition().y, 1.5f, 1e-5f);
}

TEST_F(StateAnimatorTest, LoopingStateSwingsBetweenThePreviousPoseAndItsOwn) {
    // The last argument makes the state loop. The bar rises from -120 to 10 in 30 frames, is at
    // -55 on the way back 15 frames later, and reaches -120 after 15 more.
    m_Animator->AddState({"Bobbing", {{m_Bar, {0, 10, 0}, {0, 0, 0}, {1, 1, 1}}}, 0.5f, true});
    m_Animator->AddTransition("Bob", "Bobbing");
    Frames(1);
    m_Animator->SetTrigger("Bob");
    Frames(30);
    EXPECT_EQ(m_Bar->LocalPosition(), Vec3(0, 10, 0));
    Frames(15);
    EXPECT_NEAR(m_Bar->LocalPosition().y, (10 + kHiddenPosition.y) * 0.5f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(m_Bar->LocalPosition().y, kHiddenPosition.y, 1e-3f);
}

// Collects the names of visited string fields and the last value seen. Only the string overload is
// overridden, so fields of other types are not recorded.
class FieldNames : public FieldVisitor {
public:
    void Visit(std::string_view name, std::string& value) override {
        m_Names.emplace_back(name);
        m_Value = value;
    }
    std::vector<std::string> m_Names;
    std::string m_Value;
};

TEST_F(StateAnimatorTest, DescribesItsDefaultState) {
    FieldNames fields;
    m_Animator->Describe(fields);
    // The whole list is compared, so describing a second string field would fail this test.
    EXPECT_EQ(fields.m_Names, std::vector<std::string>{"m_DefaultState"});
    EXPECT_EQ(fields.m_Value, "Hidden");
}

} // namespace
} // namespace brimful
