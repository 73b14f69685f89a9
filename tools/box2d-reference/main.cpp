// Steps Box2D worlds and prints the mean step time (CPU time) and a digest of where every body ended up.
// Built twice from this one source: against the game's patched Box2D and against Debian's packaged library,
// so the two can be compared on the same scenes in the same run.
//   PROG --scene SCENE --balls N [--seed S] --frames F [--worlds W [--threads]] [--renew-at R] [--digest]
//   PROG --load FILE --frames F [--warmup W] [--digest]
// Scenes: crowd (balls on drawn lines), mixed (with bullets, a kinematic paddle, a sensor and sleeping
// balls), substep (mixed, stepped with sub-stepping), ragdoll (the game's hinged figures among balls),
// nested (a crowd whose contact listener steps a sub-stepping mixed world each time a contact begins).
// --worlds W steps W worlds of the scene (seeds S, S+1, ...) in turn, or each on its own thread with
// --threads; --renew-at R replaces the first world at frame R by a new one read from its description.
#include "WorldDescription.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using brimful::box2d::LoadedWorld;
using brimful::box2d::StepSettings;

// The game's ball (content/scenes/game.json: radius 0.5 scaled by 0.32) and drawn line settings.
constexpr float kBallRadius = 0.5f * 0.32f;
constexpr float kBallDensity = 1.0f;
constexpr float kBallFriction = 0.1f;
constexpr float kBallRestitution = 0.3f;
constexpr float kBallLinearDamping = 0.05f;
constexpr float kLineFriction = 0.15f;
constexpr float kLineRestitution = 0.1f;
constexpr float kGravity = -12.0f;

struct Options {
    std::string scene;
    std::string load;
    int balls = 500;
    unsigned seed = 1;
    int frames = 300;
    int warmup = 0;
    int worlds = 1;
    bool threads = false;
    int renewAt = -1;
    bool digest = false;
};

// A small deterministic generator, the same on every build.
class Random {
public:
    explicit Random(unsigned seed) : m_State(seed * 2654435761u + 1u) {}
    float Unit() {
        m_State = m_State * 1664525u + 1013904223u;
        return static_cast<float>(m_State >> 8) / 16777216.0f;
    }

private:
    uint32_t m_State;
};

// Each wall and drawn line on a static body of its own, as the game's shapes are.
void AddEdge(b2World& world, b2Vec2 a, b2Vec2 b) {
    b2BodyDef ground;
    b2Body* host = world.CreateBody(&ground);
    b2EdgeShape edge;
    edge.SetTwoSided(a, b);
    b2FixtureDef def;
    def.shape = &edge;
    def.friction = kLineFriction;
    def.restitution = kLineRestitution;
    host->CreateFixture(&def);
}

b2Body* AddBall(b2World& world, b2Vec2 at, b2Vec2 velocity, bool bullet, bool awake) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = at;
    def.linearVelocity = velocity;
    def.linearDamping = kBallLinearDamping;
    def.bullet = bullet;
    def.awake = awake;
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = kBallRadius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = kBallDensity;
    fixture.friction = kBallFriction;
    fixture.restitution = kBallRestitution;
    body->CreateFixture(&fixture);
    return body;
}

// A box of walls as wide as the crowd needs, slanted drawn lines across it and the balls in a
// jittered grid above, falling onto the lines.
std::unique_ptr<b2World> BuildCrowd(const Options& options, bool mixed) {
    auto world = std::make_unique<b2World>(b2Vec2(0.0f, kGravity));
    Random random(options.seed);
    const float width = 24.0f;
    const float spacing = 2.4f * kBallRadius;
    const int perRow = static_cast<int>(width / spacing) - 2;
    const int rows = (options.balls + perRow - 1) / perRow;
    const float top = 12.0f + rows * spacing;

    AddEdge(*world, {0.0f, 0.0f}, {width, 0.0f});
    AddEdge(*world, {0.0f, 0.0f}, {0.0f, top + 4.0f});
    AddEdge(*world, {width, 0.0f}, {width, top + 4.0f});
    AddEdge(*world, {2.0f, 8.0f}, {10.0f, 5.0f});
    AddEdge(*world, {22.0f, 8.0f}, {14.0f, 5.0f});
    AddEdge(*world, {6.0f, 3.0f}, {18.0f, 2.5f});

    if (mixed) {
        // A kinematic paddle sweeping through the crowd, a sensor and a shelf of sleeping balls
        // that falling bullets wake.
        b2BodyDef paddleDef;
        paddleDef.type = b2_kinematicBody;
        paddleDef.position = {4.0f, 10.0f};
        paddleDef.linearVelocity = {3.0f, 0.0f};
        paddleDef.angularVelocity = 1.5f;
        b2Body* paddle = world->CreateBody(&paddleDef);
        b2PolygonShape bar;
        bar.SetAsBox(1.5f, 0.1f);
        paddle->CreateFixture(&bar, 0.0f);

        b2BodyDef sensorDef;
        sensorDef.position = {12.0f, 4.0f};
        b2Body* sensorHost = world->CreateBody(&sensorDef);
        b2PolygonShape zone;
        zone.SetAsBox(3.0f, 1.0f);
        b2FixtureDef sensor;
        sensor.shape = &zone;
        sensor.isSensor = true;
        sensorHost->CreateFixture(&sensor);

        AddEdge(*world, {15.0f, 11.0f}, {21.0f, 11.0f});
        for (int i = 0; i < 12; ++i) {
            AddBall(*world, {15.5f + i * 2.05f * kBallRadius, 11.0f + kBallRadius}, {0.0f, 0.0f}, false,
                    false);
        }
    }

    for (int i = 0; i < options.balls; ++i) {
        const int row = i / perRow;
        const int column = i % perRow;
        const b2Vec2 at(spacing * (column + 1.5f) + (random.Unit() - 0.5f) * 0.2f * kBallRadius,
                        12.0f + row * spacing);
        const b2Vec2 velocity((random.Unit() - 0.5f) * 4.0f, -random.Unit() * 6.0f);
        const bool bullet = mixed && i % 7 == 0;
        AddBall(*world, at, bullet ? b2Vec2(velocity.x, -25.0f) : velocity, bullet, true);
    }
    return world;
}

// The game's ragdoll figures (Body3D): boxes hinged to their parent part with limited revolute joints,
// all in one negative group so no two parts collide, some with kinematic hips that sweep.
void AddFigure(b2World& world, b2Vec2 hips, bool kinematicHips, float spin) {
    auto part = [&](b2Vec2 at, b2Vec2 halfSize, b2Vec2 offset, bool kinematic) {
        b2BodyDef def;
        def.type = kinematic ? b2_kinematicBody : b2_dynamicBody;
        def.position = at;
        def.angularVelocity = spin;
        if (kinematic) def.linearVelocity = {1.5f, 0.0f};
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(halfSize.x, halfSize.y, offset, 0.0f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1.0f / (4.0f * halfSize.x * halfSize.y);
        fixture.filter.groupIndex = -1;
        body->CreateFixture(&fixture);
        return body;
    };
    auto hinge = [&](b2Body* parent, b2Body* child, float lowerDegrees, float upperDegrees) {
        b2RevoluteJointDef def;
        def.Initialize(parent, child, child->GetPosition());
        def.enableLimit = true;
        def.lowerAngle = lowerDegrees * b2_pi / 180.0f;
        def.upperAngle = upperDegrees * b2_pi / 180.0f;
        world.CreateJoint(&def);
    };
    b2Body* pelvis = part(hips, {0.2f, 0.2f}, {0.0f, 0.0f}, kinematicHips);
    b2Body* chest = part(hips + b2Vec2(0.0f, 0.2f), {0.15f, 0.3f}, {0.0f, 0.3f}, false);
    b2Body* head = part(hips + b2Vec2(0.0f, 0.8f), {0.12f, 0.12f}, {0.0f, 0.12f}, false);
    hinge(pelvis, chest, -30.0f, 30.0f);
    hinge(chest, head, -40.0f, 40.0f);
    for (float side : {-1.0f, 1.0f}) {
        b2Body* thigh = part(hips + b2Vec2(0.1f * side, -0.2f), {0.07f, 0.25f}, {0.0f, -0.25f}, false);
        b2Body* shin = part(hips + b2Vec2(0.1f * side, -0.7f), {0.06f, 0.25f}, {0.0f, -0.25f}, false);
        b2Body* arm = part(hips + b2Vec2(0.2f * side, 0.7f), {0.25f, 0.05f}, {0.25f * side, 0.0f}, false);
        hinge(pelvis, thigh, -90.0f, 20.0f);
        hinge(thigh, shin, 0.0f, 120.0f);
        hinge(chest, arm, -120.0f, 120.0f);
    }
}

// Figures dropping and sweeping into a crowd of balls on the lines.
std::unique_ptr<b2World> BuildRagdolls(const Options& options) {
    auto world = BuildCrowd(options, false);
    Random random(options.seed + 17u);
    for (int i = 0; i < 8; ++i) {
        const b2Vec2 at(2.5f + 2.6f * static_cast<float>(i), 14.0f + 3.0f * random.Unit());
        AddFigure(*world, at, i % 3 == 0, (random.Unit() - 0.5f) * 6.0f);
    }
    return world;
}

// Steps another world from inside this world's step, each time one of its contacts begins.
class NestedStepper : public b2ContactListener {
public:
    explicit NestedStepper(std::unique_ptr<b2World> inner) : m_Inner(std::move(inner)) {}
    void BeginContact(b2Contact*) override { m_Inner->Step(1.0f / 240.0f, 8, 3); }
    const b2World& Inner() const { return *m_Inner; }

private:
    std::unique_ptr<b2World> m_Inner;
};

// One world the program steps, with the world it may step from inside its own step.
struct SteppedWorld {
    std::unique_ptr<b2World> world;
    StepSettings step;
    std::unique_ptr<NestedStepper> nested;

    void Step() { world->Step(step.seconds, step.velocityIterations, step.positionIterations); }
};

SteppedWorld BuildScene(const Options& options) {
    SteppedWorld stepped;
    if (options.scene == "crowd" || options.scene == "mixed") {
        stepped.world = BuildCrowd(options, options.scene == "mixed");
    } else if (options.scene == "substep") {
        stepped.world = BuildCrowd(options, true);
        stepped.world->SetSubStepping(true);
    } else if (options.scene == "ragdoll") {
        stepped.world = BuildRagdolls(options);
    } else {
        stepped.world = BuildCrowd(options, false);
        Options inner = options;
        inner.balls = options.balls / 4;
        inner.seed = options.seed + 101u;
        auto innerWorld = BuildCrowd(inner, true);
        innerWorld->SetSubStepping(true);
        stepped.nested = std::make_unique<NestedStepper>(std::move(innerWorld));
        stepped.world->SetContactListener(stepped.nested.get());
    }
    return stepped;
}

// The world written out, destroyed, and read back as a new world (its contact manager is new too).
void Renew(SteppedWorld& stepped) {
    std::stringstream text;
    brimful::box2d::WriteWorldDescription(*stepped.world, text, stepped.step);
    stepped.world.reset();
    LoadedWorld loaded = brimful::box2d::ReadWorldDescription(text);
    stepped.world = std::move(loaded.world);
    stepped.step = loaded.step;
    if (stepped.nested) stepped.world->SetContactListener(stepped.nested.get());
}

// Every world's digest (and its nested world's), folded in order.
std::uint64_t Digest(const std::vector<SteppedWorld>& worlds) {
    std::uint64_t hash = 1469598103934665603ull;
    auto fold = [&hash](std::uint64_t digest) {
        hash ^= digest;
        hash *= 1099511628211ull;
    };
    for (const SteppedWorld& w : worlds) {
        fold(brimful::box2d::WorldDigest(*w.world));
        if (w.nested) fold(brimful::box2d::WorldDigest(w.nested->Inner()));
    }
    return worlds.size() == 1 && !worlds[0].nested ? brimful::box2d::WorldDigest(*worlds[0].world) : hash;
}

int Number(const char* text, const char* name) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 0 || value > 10000000) {
        throw std::runtime_error(std::string(name) + " wants a whole number, not " + text);
    }
    return static_cast<int>(value);
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw std::runtime_error(word + " wants a value");
            return argv[++i];
        };
        if (word == "--scene")
            options.scene = value();
        else if (word == "--load")
            options.load = value();
        else if (word == "--balls")
            options.balls = Number(value(), "--balls");
        else if (word == "--seed")
            options.seed = static_cast<unsigned>(Number(value(), "--seed"));
        else if (word == "--frames")
            options.frames = Number(value(), "--frames");
        else if (word == "--warmup")
            options.warmup = Number(value(), "--warmup");
        else if (word == "--worlds")
            options.worlds = Number(value(), "--worlds");
        else if (word == "--threads")
            options.threads = true;
        else if (word == "--renew-at")
            options.renewAt = Number(value(), "--renew-at");
        else if (word == "--digest")
            options.digest = true;
        else
            throw std::runtime_error("unknown option " + word);
    }
    if (options.scene.empty() == options.load.empty()) throw std::runtime_error("give --scene or --load");
    const std::string scenes[] = {"crowd", "mixed", "substep", "ragdoll", "nested"};
    if (!options.scene.empty() &&
        std::find(std::begin(scenes), std::end(scenes), options.scene) == std::end(scenes)) {
        throw std::runtime_error("unknown scene " + options.scene +
                                 " (crowd, mixed, substep, ragdoll or nested)");
    }
    if (options.worlds < 1) throw std::runtime_error("--worlds wants at least 1");
    if (!options.load.empty() && (options.worlds != 1 || options.renewAt >= 0)) {
        throw std::runtime_error("--load steps one world as it was written");
    }
    return options;
}

std::vector<SteppedWorld> Build(const Options& options) {
    std::vector<SteppedWorld> worlds;
    if (!options.load.empty()) {
        std::ifstream file(options.load);
        if (!file) throw std::runtime_error("cannot open " + options.load);
        LoadedWorld loaded = brimful::box2d::ReadWorldDescription(file);
        worlds.push_back({std::move(loaded.world), loaded.step, nullptr});
        return worlds;
    }
    for (int i = 0; i < options.worlds; ++i) {
        Options one = options;
        one.seed = options.seed + static_cast<unsigned>(i);
        worlds.push_back(BuildScene(one));
    }
    return worlds;
}

// The CPU time the calling thread has used: it stands still while other programs run.
double ThreadCpuMicroseconds() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) {
        // No CPU clock here (it may be missing in WebAssembly): the wall clock.
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

// Steps every world frame by frame, in turn on this thread or each on its own; returns the
// CPU microseconds spent stepping, summed over the worlds.
double StepAll(std::vector<SteppedWorld>& worlds, const Options& options) {
    std::vector<double> spent(worlds.size(), 0.0);
    auto run = [&](std::size_t index, int frame) {
        if (index == 0 && frame == options.renewAt) Renew(worlds[0]);
        const double start = ThreadCpuMicroseconds();
        worlds[index].Step();
        spent[index] += ThreadCpuMicroseconds() - start;
    };
    if (options.threads) {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < worlds.size(); ++i) {
            threads.emplace_back([&run, &options, i] {
                for (int frame = 0; frame < options.frames; ++frame) run(i, frame);
            });
        }
        for (std::thread& t : threads) t.join();
    } else {
        for (int frame = 0; frame < options.frames; ++frame)
            for (std::size_t i = 0; i < worlds.size(); ++i) run(i, frame);
    }
    double total = 0.0;
    for (double s : spent) total += s;
    return total;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options options = Parse(argc, argv);
        std::vector<SteppedWorld> worlds = Build(options);
        for (int i = 0; i < options.warmup; ++i)
            for (SteppedWorld& w : worlds) w.Step();
        const double total = StepAll(worlds, options);
        int contacts = 0;
        for (const SteppedWorld& w : worlds) contacts += w.world->GetContactCount();
        std::printf("step_us=%.1f contacts=%d", options.frames > 0 ? total / options.frames : 0.0, contacts);
        if (options.digest) std::printf(" digest=%016" PRIx64, Digest(worlds));
        std::printf("\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 2;
    }
}
