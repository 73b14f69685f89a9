// Steps a Box2D world and prints the mean step time and a digest of where every body ended up. Built
// twice from this one source: against the game's patched Box2D and against Debian's packaged library,
// so the two can be compared on the same scene in the same run.
//   PROG --scene crowd|mixed --balls N [--seed S] --frames F [--digest]
//   PROG --load FILE --frames F [--warmup W] [--digest]
#include "WorldDescription.h"

#include <box2d/box2d.h>

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using brimful::box2d::LoadedWorld;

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
        else if (word == "--digest")
            options.digest = true;
        else
            throw std::runtime_error("unknown option " + word);
    }
    if (options.scene.empty() == options.load.empty()) throw std::runtime_error("give --scene or --load");
    if (!options.scene.empty() && options.scene != "crowd" && options.scene != "mixed") {
        throw std::runtime_error("unknown scene " + options.scene + " (crowd or mixed)");
    }
    return options;
}

LoadedWorld Build(const Options& options) {
    if (options.load.empty()) return {BuildCrowd(options, options.scene == "mixed"), {}};
    std::ifstream file(options.load);
    if (!file) throw std::runtime_error("cannot open " + options.load);
    return brimful::box2d::ReadWorldDescription(file);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const Options options = Parse(argc, argv);
        LoadedWorld loaded = Build(options);
        b2World& world = *loaded.world;
        const auto& step = loaded.step;
        for (int i = 0; i < options.warmup; ++i)
            world.Step(step.seconds, step.velocityIterations, step.positionIterations);
        double total = 0.0;
        for (int i = 0; i < options.frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            world.Step(step.seconds, step.velocityIterations, step.positionIterations);
            total +=
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        }
        std::printf("step_us=%.1f contacts=%d", options.frames > 0 ? total / options.frames : 0.0,
                    world.GetContactCount());
        if (options.digest) std::printf(" digest=%016" PRIx64, brimful::box2d::WorldDigest(world));
        std::printf("\n");
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 2;
    }
}
