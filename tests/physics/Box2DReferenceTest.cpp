// The game's patched Box2D against Debian's packaged library: the same scene stepped by each must end
// with every body in the same place, bit for bit. And the world description the two read round-trips.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "WorldDescription.h"

namespace brimful {
namespace {

// The program's one line of output, or a failure naming the command.
std::string RunProgram(const std::string& command) {
    // The error stream is merged in so that a failing program's complaint reaches the test's
    // message. A missing program does not throw here: the shell starts, prints its error, and the
    // caller finds no digest in the output. The pointer's deleter closes the pipe on every way
    // out.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>&1").c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string output;
    // Lines longer than 255 characters arrive in several pieces and are joined by the appending.
    std::array<char, 256> chunk{};
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe.get()) != nullptr) output += chunk.data();
    return output;
}

// Takes the 16 characters after "digest=", which is 7 long. Output of "digest=" plus 16 characters
// is just long enough; one fewer, or no marker at all, gives an empty string.
std::string DigestOf(const std::string& output) {
    const auto at = output.find("digest=");
    if (at == std::string::npos || output.size() < at + 7 + 16) return "";
    return output.substr(at + 7, 16);
}

struct SceneCase {
    const char* name;
    const char* scene;
    int balls;
    int frames;
    int seed;
    const char* more = ""; // how the worlds are stepped (the program's --worlds, --threads, --renew-at)
};

void PrintTo(const SceneCase& c, std::ostream* out) {
    *out << c.scene << " " << c.balls << " balls " << c.frames << " frames seed " << c.seed << " " << c.more;
}

class Box2DReferenceScene : public testing::TestWithParam<SceneCase> {};

TEST_P(Box2DReferenceScene, PatchedAndDebianEndWithTheSameBodies) {
    const SceneCase& c = GetParam();
    const std::string args = " --scene " + std::string(c.scene) + " --balls " + std::to_string(c.balls) +
                             " --frames " + std::to_string(c.frames) + " --seed " + std::to_string(c.seed) +
                             " " + c.more + " --digest";
    const std::string patched = RunProgram(BRIMFUL_BOX2D_PATCHED + args);
    const std::string reference = RunProgram(BRIMFUL_BOX2D_REFERENCE + args);
    ASSERT_EQ(DigestOf(patched).size(), 16u) << patched;
    ASSERT_EQ(DigestOf(reference).size(), 16u) << reference;
    EXPECT_EQ(DigestOf(patched), DigestOf(reference)) << "patched: " << patched << "debian: " << reference;
}

// Crowds of the game's balls on drawn lines; the mixed scene adds bullets, a kinematic paddle, a
// sensor and a shelf of sleeping balls that the bullets wake. The others reach what the patches keep
// per thread and per world: the time-of-impact pass sub-stepped (the walk of Collide must stay out
// of it), the ragdoll's hinged figures (islands joined by joints), several worlds stepped in turn
// or from threads of their own (each contact manager's pair table, found through a per-thread
// cache), a world replaced by a new one mid-run (a new manager, maybe at the old one's address),
// and a world stepped from a listener inside another world's step (each step depth's own queue).
INSTANTIATE_TEST_SUITE_P(
    Scenes, Box2DReferenceScene,
    testing::Values(
        SceneCase{"crowd300", "crowd", 300, 600, 1}, SceneCase{"crowd2000", "crowd", 2000, 150, 2},
        SceneCase{"mixed300", "mixed", 300, 600, 3}, SceneCase{"mixed600", "mixed", 600, 400, 4},
        SceneCase{"substep", "substep", 300, 300, 5}, SceneCase{"ragdoll", "ragdoll", 300, 400, 6},
        SceneCase{"worldsInTurn", "mixed", 300, 200, 7, "--worlds 3"},
        SceneCase{"worldsOnThreads", "mixed", 300, 200, 8, "--worlds 3 --threads"},
        SceneCase{"renewedInTurn", "crowd", 200, 200, 9, "--worlds 2 --renew-at 100"},
        SceneCase{"renewedOnThreads", "ragdoll", 200, 200, 10, "--worlds 2 --threads --renew-at 100"},
        SceneCase{"nested", "nested", 300, 200, 11},
        SceneCase{"nestedOnThreads", "nested", 200, 100, 12, "--worlds 2 --threads"}),
    [](const testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// A world with every kind of body, shape and switch the description holds.
std::unique_ptr<b2World> VariedWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0.5f, -9.75f));
    // Done before any body exists: in Box2D, turning sleeping off wakes the bodies already in the
    // world, which would undo the sleeping ones made below.
    world->SetAllowSleeping(false);
    world->SetSubStepping(false);

    b2BodyDef ground;
    b2Body* walls = world->CreateBody(&ground);
    b2EdgeShape floor;
    floor.SetTwoSided({-10.0f, 0.0f}, {10.0f, 0.0f});
    walls->CreateFixture(&floor, 0.0f);
    b2EdgeShape ramp;
    // The first and last points are the neighbours that smooth collisions at the ends; the edge
    // itself runs from (-10, 0) to (-6, 1). A description that dropped them would lose part of the
    // shape.
    ramp.SetOneSided({-12.0f, 3.0f}, {-10.0f, 0.0f}, {-6.0f, 1.0f}, {-3.0f, 2.0f});
    b2FixtureDef rampDef;
    rampDef.shape = &ramp;
    rampDef.friction = 0.15f;
    rampDef.restitution = 0.1f;
    rampDef.restitutionThreshold = 0.7f;
    walls->CreateFixture(&rampDef);
    const std::array<b2Vec2, 4> bowl{{{3.0f, 4.0f}, {4.0f, 1.0f}, {6.0f, 1.0f}, {7.0f, 4.0f}}};
    b2ChainShape chain;
    // The four points make an open chain of three edges, and the last two arguments are its
    // neighbouring points beyond each end.
    chain.CreateChain(bowl.data(), static_cast<int32>(bowl.size()), {2.0f, 5.0f}, {8.0f, 5.0f});
    walls->CreateFixture(&chain, 0.0f);

    b2BodyDef kinematic;
    kinematic.type = b2_kinematicBody;
    kinematic.position = {1.25f, 6.0f};
    kinematic.angle = 0.3f;
    kinematic.angularVelocity = -1.0f;
    b2Body* paddle = world->CreateBody(&kinematic);
    b2PolygonShape bar;
    // The sizes are half extents, so the bar is 2 by 0.25, and its offset and tilt end up in the
    // polygon's vertices.
    bar.SetAsBox(1.0f, 0.125f, {0.1f, 0.0f}, 0.2f);
    paddle->CreateFixture(&bar, 0.0f);

    b2BodyDef ball;
    ball.type = b2_dynamicBody;
    ball.position = {0.1f, 3.3f};
    // A third has no exact binary or decimal form, so it comes back unchanged only if the text
    // keeps enough digits.
    ball.linearVelocity = {1.0f / 3.0f, -2.0f};
    ball.linearDamping = 0.05f;
    ball.bullet = true;
    // Asleep while not allowed to fall asleep: an uncommon pair that shows whether the two
    // switches are stored separately.
    ball.awake = false;
    ball.allowSleep = false;
    b2Body* bullet = world->CreateBody(&ball);
    b2CircleShape circle;
    circle.m_radius = 0.16f;
    circle.m_p = {0.01f, -0.02f};
    b2FixtureDef ballDef;
    ballDef.shape = &circle;
    ballDef.density = 1.0f;
    ballDef.filter.categoryBits = 0x0004;
    ballDef.filter.maskBits = 0xfffb;
    ballDef.filter.groupIndex = -3;
    bullet->CreateFixture(&ballDef);
    b2FixtureDef sensorDef;
    // The bar can be used again because CreateFixture clones the shape it is given.
    sensorDef.shape = &bar;
    sensorDef.isSensor = true;
    bullet->CreateFixture(&sensorDef);

    // Reuses the definition, so this body starts at the bullet's position with its velocity and
    // damping, and differs only in the fields set here.
    ball.bullet = false;
    ball.fixedRotation = true;
    ball.enabled = false;
    ball.gravityScale = 0.5f;
    world->CreateBody(&ball)->CreateFixture(&ballDef);
    return world;
}

std::string Describe(const b2World& world) {
    std::ostringstream text;
    // The step settings are fixed here and not taken from the world, so comparing two descriptions
    // says nothing about the step that was read.
    box2d::WriteWorldDescription(world, text, {1.0f / 120.0f, 6, 2});
    return text.str();
}

TEST(WorldDescription, ReadingWhatWasWrittenWritesTheSameText) {
    const std::string first = Describe(*VariedWorld());
    std::istringstream in(first);
    box2d::LoadedWorld loaded = box2d::ReadWorldDescription(in);
    // Checked on their own, because Describe writes its own step settings and a misread count
    // would not show in the text comparison below.
    EXPECT_EQ(loaded.step.velocityIterations, 6);
    EXPECT_EQ(loaded.step.positionIterations, 2);
    EXPECT_EQ(loaded.world->GetBodyCount(), 4);
    EXPECT_EQ(Describe(*loaded.world), first);
}

// The loaded world is stepped with the settings that were read, so the time step must survive the
// text as well. Over 90 steps, 0.75 seconds, a small difference in a body or in the order of
// contacts has time to grow into different text.
TEST(WorldDescription, AReadWorldStepsLikeTheOriginal) {
    auto original = VariedWorld();
    std::istringstream in(Describe(*original));
    box2d::LoadedWorld loaded = box2d::ReadWorldDescription(in);
    for (int i = 0; i < 90; ++i) {
        original->Step(1.0f / 120.0f, 6, 2);
        loaded.world->Step(loaded.step.seconds, loaded.step.velocityIterations,
                           loaded.step.positionIterations);
    }
    EXPECT_EQ(Describe(*loaded.world), Describe(*original));
}

TEST(WorldDescription, BothProgramsStepALoadedWorldAlike) {
    const std::string path = testing::TempDir() + "brimful-world-description.txt";
    {
        // The inner block closes the file, and so flushes it, before the programs open it.
        std::ofstream file(path);
        file << Describe(*VariedWorld());
    }
    const std::string args = " --load " + path + " --warmup 10 --frames 120 --digest";
    const std::string patched = RunProgram(BRIMFUL_BOX2D_PATCHED + args);
    const std::string reference = RunProgram(BRIMFUL_BOX2D_REFERENCE + args);
    // Removed before the assertions, since a failing ASSERT returns at once and would leave the
    // file behind.
    std::remove(path.c_str());
    // Checking one length is enough here: an empty reference digest cannot equal a patched one of
    // 16 characters.
    ASSERT_EQ(DigestOf(patched).size(), 16u) << patched;
    EXPECT_EQ(DigestOf(patched), DigestOf(reference));
}

struct BrokenCase {
    const char* name;
    const char* text;
    // A piece of the expected message, not the whole of it.
    const char* error;
};

void PrintTo(const BrokenCase& c, std::ostream* out) {
    *out << c.name;
}

class WorldDescriptionBroken : public testing::TestWithParam<BrokenCase> {};

TEST_P(WorldDescriptionBroken, IsRefusedNamingTheLine) {
    std::istringstream in(GetParam().text);
    try {
        // A refusal must be a std::runtime_error to be caught here. FAIL records the failure and
        // returns from the test, so it does not land in the handler below.
        box2d::ReadWorldDescription(in);
        FAIL() << "read without complaint";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().error), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WorldDescriptionBroken,
    testing::Values(
        BrokenCase{"NoHeader", "world 0 -10 1 1 1 0\nend\n", "line 1:"},
        BrokenCase{"CutShort", "brimful-world 1\nworld 0 -10 1 1 1 0\n", "no end line"},
        BrokenCase{"BadNumber", "brimful-world 1\nworld 0 x 1 1 1 0\nend\n", "line 2: not a number"},
        BrokenCase{"FixtureFirst", "brimful-world 1\nworld 0 -10 1 1 1 0\nfixture 0 0 1 1 0 1 1 0\n",
                   "line 3: a fixture before any body"},
        BrokenCase{"BadFlag",
                   "brimful-world 1\nworld 0 -10 1 1 1 0\nbody dynamic 0 0 0 0 0 0 0 0 1 2 0 1 1 1\n",
                   "line 3: not a whole number"},
        BrokenCase{"UnknownShape",
                   "brimful-world 1\nworld 0 -10 1 1 1 0\nbody static 0 0 0 0 0 0 0 0 1 0 0 0 1 1\n"
                   "fixture 0 0 1 1 0 1 65535 0 blob 1\n",
                   "line 4: unknown shape"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimful
