/*
 * Sets up a small game scene in memory and lets a test drive it by hand. PieceWorld plugs services
 * into an engine, creates the scene with its event bus, balls registry and ball prefab, and then
 * leaves time standing until the test calls Start and Frame or RunFor. Contacts can be raised
 * directly through Touch, without moving shapes into each other. EventLog listens on the bus and
 * keeps what it hears in order; it has to be destroyed before the world whose bus it uses.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cannons/AudioPlayer.h"
#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "core/EventsManager.h"
#include "platform/Engine.h"
#include "platform/audio/SoundSource.h"
#include "platform/input/TouchSource.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/render/AssetLibrary.h"
#include "platform/render/MeshView.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/MemorySettingsStore.h"

#include "platform/render/ParticleEffect.h"

namespace brimful::testing {

// Records the order in which the bus's play events are raised.
class EventLog {
public:
    std::vector<std::string> names;
    // Meant for comparing addresses: a node reported here may be back in the pool, or gone, by the
    // time a test looks.
    std::vector<const SceneNode*> destroyed;
    // Both stay at -1 until a level is won, so a real score of 0 can be told from no win; a later
    // win overwrites them.
    int wonScore = -1;
    int wonStars = -1;

    // The bus is given this object's address, so each subscription made here needs its match in
    // the destructor.
    explicit EventLog(EventsManager& bus) : m_Bus(bus) {
        bus.BallOnCup().Subscribe(this, &EventLog::OnBallOnCup);
        bus.CupCompleted().Subscribe(this, &EventLog::OnCupCompleted);
        bus.AllCupsCompleted().Subscribe(this, &EventLog::OnAllCupsCompleted);
        bus.DestroyBall().Subscribe(this, &EventLog::OnDestroyBall);
        bus.LevelWon().Subscribe(this, &EventLog::OnLevelWon);
        bus.LevelLost().Subscribe(this, &EventLog::OnLevelLost);
        bus.LevelChange().Subscribe(this, &EventLog::OnLevelChange);
    }
    // Uses the bus, so it must still exist. A log declared after its PieceWorld in a test meets
    // this, as locals are destroyed in reverse order.
    ~EventLog() {
        m_Bus.BallOnCup().Unsubscribe(this, &EventLog::OnBallOnCup);
        m_Bus.CupCompleted().Unsubscribe(this, &EventLog::OnCupCompleted);
        m_Bus.AllCupsCompleted().Unsubscribe(this, &EventLog::OnAllCupsCompleted);
        m_Bus.DestroyBall().Unsubscribe(this, &EventLog::OnDestroyBall);
        m_Bus.LevelWon().Unsubscribe(this, &EventLog::OnLevelWon);
        m_Bus.LevelLost().Unsubscribe(this, &EventLog::OnLevelLost);
        m_Bus.LevelChange().Unsubscribe(this, &EventLog::OnLevelChange);
    }
    // A copy would not be subscribed itself, yet its destructor would still try to unsubscribe.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Counts exact matches by walking the whole list; a name that was never raised gives 0.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : names) n += s == name ? 1 : 0;
        return n;
    }

private:
    void OnBallOnCup() { names.push_back("BallOnCup"); }
    void OnCupCompleted() { names.push_back("CupCompleted"); }
    void OnAllCupsCompleted() { names.push_back("AllCupsCompleted"); }
    void OnDestroyBall(SceneNode& node) {
        names.push_back("DestroyBall");
        destroyed.push_back(&node);
    }
    void OnLevelWon(int score, int stars) {
        names.push_back("LevelWon");
        wonScore = score;
        wonStars = stars;
    }
    void OnLevelLost() { names.push_back("LevelLost"); }
    void OnLevelChange(Level&) { names.push_back("LevelChange"); }

    EventsManager& m_Bus;
};

// A game scene in code: the bus, the balls registry, a pooled ball template and a clock of exact
// binary frame lengths, so that game times add up without rounding.
class PieceWorld {
public:
    // A power of two, so 64 frames add up to exactly 1 and 32 to exactly 0.5, which a step of 1/60
    // could not promise.
    static constexpr float kFrame = 1.0f / 64.0f;
    static constexpr float kBallRadius = 0.1f;

    // The engine, touches and store are declared before the scene, so they exist when it is built.
    // The raw pointers below point at things inside the scene and are no longer valid once it is
    // gone.
    Engine engine;
    TouchSource touches;
    MemorySettingsStore store;
    std::unique_ptr<Scene> scene;
    EventsManager* bus = nullptr;
    BallsManager* registry = nullptr;
    Prefab* ballPrefab = nullptr;

    PieceWorld() {
        // Services go in before the scene is created, so whatever is built in it meets these and
        // not the engine's defaults.
        engine.SetTouches(touches);
        engine.SetStore(&store);
        // The fixed step equals the default frame, so at normal speed a frame covers one step's
        // length of time.
        engine.Time().SetFixedDeltaTime(kFrame);
        scene = std::make_unique<Scene>(engine, "test");
        bus = &scene->CreateNode("Events").AddComponent<EventsManager>();
        registry = &scene->CreateNode("Balls").AddComponent<BallsManager>();
        AssetLibrary& assets = scene->Get<AssetLibrary>();
        registry->m_BallMat = &assets.AddMaterial("ball");
        registry->m_RainbowsMat = {&assets.AddMaterial("red"), &assets.AddMaterial("blue")};
        // The library takes ownership and the pointer only refers to the prefab. The function runs
        // when the pool has to build a copy, not on every spawn, so state that changes during play
        // must not rely on being set here again.
        ballPrefab = &assets.AddPrefab(std::make_unique<CodePrefab>("Ball", [](SceneNode& root) {
            root.SetTag("Ball");
            // Body and shape are added ahead of the ball, because its fields are then pointed at
            // them.
            auto& body = root.AddComponent<Body2D>();
            auto& shape = root.AddComponent<Shape2D>();
            shape.m_Kind = Shape2D::Kind::Circle;
            shape.m_Radius = kBallRadius;
            shape.m_Bounciness = 0.2f;
            auto& ball = root.AddComponent<Ball>();
            ball.m_Rb2D = &body;
            ball.m_CircleShape = &shape;
            ball.m_MeshView = &root.AddComponent<MeshView>();
            ball.m_HighlightFx = &root.AddComponent<HighlightFx>();
            ball.m_SpawnParticles = &root.AddComponent<ParticleEffect>();
            ball.m_DestroyParticles = &root.AddComponent<ParticleEffect>();
        }));
    }
    // Ends the scene first, while the engine, store and touches that its components may use are
    // still there.
    ~PieceWorld() { scene.reset(); }
    PieceWorld(const PieceWorld&) = delete;
    PieceWorld& operator=(const PieceWorld&) = delete;

    SceneNode& Node(const std::string& name, SceneNode* parent = nullptr) {
        return scene->CreateNode(name, parent);
    }
    AudioPlayer& Audio(SceneNode& node) {
        auto& player = node.AddComponent<AudioPlayer>();
        player.m_AudioSource = &node.AddComponent<SoundSource>();
        return player;
    }
    void Start() { scene->Start(); }
    // The clock moves before the scene runs, so components see the new time within the same frame.
    void Frame(float seconds = kFrame) {
        engine.Time().BeginFrame(seconds);
        scene->Frame();
    }
    // Runs whole frames until at least this much game time has passed.
    void RunFor(float gameSeconds) {
        // The small slack keeps rounding in the sum from costing an extra frame. Frames are whole,
        // so 0.1 s takes 7 of them (6.4 rounded up), and 0 runs none. Game time must be moving: at
        // a time scale of 0 the end is never reached.
        const float end = Now() + gameSeconds - 1e-5f;
        while (Now() < end) Frame();
    }
    float Now() const { return engine.Time().Time(); }

    // A live ball from the pool, registered and simulated.
    Ball& SpawnBall(Vec3 position) {
        Ball* ball = scene->Get<ObjectPool>().Spawn<Ball>(*ballPrefab, position);
        ball->ActivatePhysics();
        return *ball;
    }
    bool IsSpawned(const Ball& ball) const { return scene->Get<ObjectPool>().IsSpawned(ball.Node()); }
    // Asks the registry and not the pool, so it counts the balls that are registered as spawned.
    int LiveBalls() const { return static_cast<int>(registry->BallsSpawned().size()); }
    // A trigger contact beginning between a piece's node and a ball (or any shape).
    void Touch(SceneNode& piece, Shape2D& shape) { scene->DispatchTriggerBegan(piece, shape); }
    // Passes on the ball's circle shape, so that shape must be set, as the prefab above does.
    void Touch(SceneNode& piece, Ball& ball) { Touch(piece, *ball.m_CircleShape); }
};

} // namespace brimful::testing
