/*
 * Supplies the cannon tests with a complete small game: an engine with recording devices, a scene
 * with an event bus, and templates and cannons assembled in code. A test creates the world, builds
 * nodes and sets their fields, hands the scene to the engine with Start, then advances time by
 * single frames or by a span. What happened is read back from the event log, the recording devices
 * and the pointers in the cannon rig. The pointers given out do not own their objects, so they are
 * valid only while the scene keeps those objects.
 */
#pragma once

// Small scenes built in code for the cannon, ball and drawing tests.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cannons/AudioPlayer.h"
#include "cannons/Ball.h"
#include "cannons/Cannon.h"
#include "core/EventsManager.h"
#include "input/SplineLine.h"
#include "levels/Level.h"
#include "platform/Engine.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SoundSource.h"
#include "platform/haptics/HapticsService.h"
#include "platform/input/TouchSource.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshView.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SplineCurve.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TextLabel.h"

namespace brimful::kit {

// Keeps which sources are playing, as a device mixer would.
class RecordingMixer : public AudioMixer {
public:
    // Up to 64 sources can play at once before the list has to allocate again.
    RecordingMixer() { m_Playing.reserve(64); }
    void Play(SoundSource& source) override {
        // A source that is started again while playing keeps its single entry.
        if (!IsPlaying(source)) m_Playing.push_back(&source);
    }
    void Stop(SoundSource& source) override {
        m_Playing.erase(std::remove(m_Playing.begin(), m_Playing.end(), &source), m_Playing.end());
    }
    bool IsPlaying(const SoundSource& source) const override {
        return std::find(m_Playing.begin(), m_Playing.end(), &source) != m_Playing.end();
    }
    void SetMasterVolume(float volume) override { m_Volume = volume; }
    float MasterVolume() const override { return m_Volume; }
    // A source about to vanish must leave the list, or its address would stay behind as a dangling
    // pointer.
    void Forget(SoundSource& source) override { Stop(source); }

private:
    std::vector<const SoundSource*> m_Playing;
    float m_Volume = 1;
};

class RecordingHaptics : public HapticsBackend {
public:
    void Play(HapticPreset preset) override {
        // Counts selection pulses only; other presets pass without a trace.
        if (preset == HapticPreset::Selection) ++m_Selections;
    }
    int Selections() const { return m_Selections; }

private:
    int m_Selections = 0;
};

// The names of the bus events heard, in the order they were raised.
class EventLog {
public:
    // The handler keeps a pointer to this log and to the name, and copies the name only when the
    // event is raised. The log must therefore stay where it is for as long as the channel can
    // fire, and the name should be a literal. Arguments are ignored, so one log can watch channels
    // of different signatures.
    template <class... A> void Watch(EventChannel<A...>& channel, const char* name) {
        channel.Subscribe(
            typename EventChannel<A...>::Handler([this, name](A...) { m_Names.emplace_back(name); }));
    }
    int Count(std::string_view name) const {
        return static_cast<int>(std::count(m_Names.begin(), m_Names.end(), name));
    }
    const std::vector<std::string>& Names() const { return m_Names; }
    void Clear() { m_Names.clear(); }

private:
    std::vector<std::string> m_Names;
};

inline constexpr float kBallRadius = 0.2f;

// The ball template: tagged node, dynamic-to-be body, solid circle, mesh, flash and both effects.
inline void BuildBall(SceneNode& root) {
    root.SetTag("Ball");
    Body2D& body = root.AddComponent<Body2D>();
    body.m_IsKinematic = true; // a fresh ball waits for its spawner to let it fly
    body.m_LinearDrag = 0.3f;
    body.m_AngularDrag = 2.0f;
    Shape2D& shape = root.AddComponent<Shape2D>();
    shape.m_Kind = Shape2D::Kind::Circle;
    shape.m_Radius = kBallRadius;
    shape.m_Friction = 0.6f;
    MeshView& mesh = root.AddComponent<MeshView>();
    mesh.m_Mesh = "circle";
    HighlightFx& flash = root.AddComponent<HighlightFx>();
    // Both effects are components of the same type on one node, so the ball can tell them apart
    // only through the two pointers set below.
    ParticleEffect& spawnFx = root.AddComponent<ParticleEffect>();
    ParticleEffect& destroyFx = root.AddComponent<ParticleEffect>();
    Ball& ball = root.AddComponent<Ball>();
    ball.m_Rb2D = &body;
    ball.m_HighlightFx = &flash;
    ball.m_MeshView = &mesh;
    ball.m_CircleShape = &shape;
    ball.m_SpawnParticles = &spawnFx;
    ball.m_DestroyParticles = &destroyFx;
}

// The drawn-line template: curve with its mesh, an edge and a pencil marker.
inline void BuildLine(SceneNode& root) {
    SplineCurve& curve = root.AddComponent<SplineCurve>();
    SplineMesh& mesh = root.AddComponent<SplineMesh>();
    // The mesh and the line share one curve, so a change made through the line is what the mesh
    // draws.
    mesh.m_Curve = &curve;
    Shape2D& edge = root.AddComponent<Shape2D>();
    edge.m_Kind = Shape2D::Kind::Edge;
    edge.m_Friction = 0.6f;
    SceneNode& pencil = root.GetScene().CreateNode("Pencil", &root);
    SplineLine& line = root.AddComponent<SplineLine>();
    line.m_Curve = &curve;
    line.m_CurveMesh = &mesh;
    line.m_EdgeShape = &edge;
    line.m_Pencil = &pencil;
}

// A cannon with every reference wired, as the level content would set it up.
struct CannonRig {
    // Plain pointers into the scene; a rig owns nothing and must not be used once the scene is
    // gone.
    Cannon* cannon = nullptr;
    SceneNode* barrel = nullptr;
    SceneNode* spawnPoint = nullptr;
    Ball* exampleBall = nullptr;
    SceneNode* labelParent = nullptr;
    SceneNode* hint = nullptr;
    TextLabel* label = nullptr;
    ParticleEffect* muzzle = nullptr;
    SoundSource* shotSound = nullptr;
    AudioPlayer* shotPlayer = nullptr;
};

inline CannonRig BuildCannon(Scene& scene, Prefab& ballTemplate, Vec3 position, float barrelAngle,
                             int balls = 15, SceneNode* parent = nullptr) {
    CannonRig rig;
    SceneNode& root = scene.CreateNode("Cannon", parent);
    root.SetLocalPosition(position);
    rig.barrel = &scene.CreateNode("Barrel", &root);
    // The example ball and the muzzle hang on the barrel and turn with it, while the label, hint
    // and sound hang on the root and stay put. For a cannon at (1, 2) turned by 30 degrees, the
    // muzzle 0.5 up the barrel ends up at about (0.75, 2.43).
    SceneNode& example = scene.CreateNode("ExampleBall", rig.barrel);
    Body2D& exampleBody = example.AddComponent<Body2D>();
    exampleBody.m_IsKinematic = true;
    // Keeps the example ball out of the physics; it only lends its position, axis and drag.
    exampleBody.m_Simulated = false;
    // The same drag as in the ball template. If the two differed, the preview would no longer
    // match the balls' flight.
    exampleBody.m_LinearDrag = 0.3f;
    rig.exampleBall = &example.AddComponent<Ball>();
    rig.exampleBall->m_Rb2D = &exampleBody;
    rig.spawnPoint = &scene.CreateNode("Muzzle", rig.barrel);
    rig.spawnPoint->SetLocalPosition({0, 0.5f, 0});
    rig.muzzle = &rig.spawnPoint->AddComponent<ParticleEffect>();
    rig.labelParent = &scene.CreateNode("Remaining", &root);
    rig.label = &scene.CreateNode("Text", rig.labelParent).AddComponent<TextLabel>();
    rig.hint = &scene.CreateNode("TapHint", &root);
    SceneNode& sound = scene.CreateNode("ShotSound", &root);
    rig.shotSound = &sound.AddComponent<SoundSource>();
    rig.shotPlayer = &sound.AddComponent<AudioPlayer>();
    rig.shotPlayer->m_AudioSource = rig.shotSound;

    Cannon& cannon = root.AddComponent<Cannon>();
    // Only stored here, the barrel node is not turned yet. A test may still replace this and the
    // other values until the world starts.
    cannon.m_ShootingCannonRot = barrelAngle;
    cannon.m_LaunchForce = 4;
    cannon.m_BallToShoot = balls;
    cannon.m_BallTemplate = &ballTemplate;
    cannon.m_ShootingCannon = rig.barrel;
    cannon.m_BallsSpawningPoint = rig.spawnPoint;
    cannon.m_ExampleBall = rig.exampleBall;
    cannon.m_BallsRemainingParent = rig.labelParent;
    cannon.m_TapRemainderGO = rig.hint;
    cannon.m_BallsRemainingText = rig.label;
    cannon.m_MuzzleParticles = rig.muzzle;
    cannon.m_ShootingBallAudioPlayer = rig.shotPlayer;
    rig.cannon = &cannon;
    return rig;
}

// An engine with recording devices and a scene whose first node is the bus. Start() hands the
// scene to the engine; Frame() then runs whole engine frames.
class TestWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    TestWorld() {
        haptics.SetBackend(&hapticsBackend);
        engine.SetTouches(touches);
        engine.SetAudio(&mixer);
        engine.SetHaptics(&haptics);
        // The scene is built on an engine that already has its devices, so components can reach
        // them from the beginning.
        m_Scene = std::make_unique<Scene>(engine, "test");
        scene = m_Scene.get();
        bus = &scene->CreateNode("Bus").AddComponent<EventsManager>();
    }

    // Passes ownership of the scene to the engine; the plain scene pointer stays usable. Call it
    // once per world, since afterwards there is no scene left to hand over.
    void Start() { engine.ReplaceScene(std::move(m_Scene)); }
    void Frame(float realSeconds = kFrame) { engine.Frame(realSeconds); }
    void Run(float realSeconds, float frame = kFrame) {
        // The half-frame margin rounds the span to the nearest whole number of frames, so errors
        // summed up in t neither add nor drop one: 0.25 s is 15 frames and 0.1 s is 6. A span of
        // zero runs none.
        for (float t = 0; t + frame * 0.5f < realSeconds; t += frame) engine.Frame(frame);
    }
    ObjectPool& Pool() { return scene->Get<ObjectPool>(); }
    Camera& MainCamera() { return scene->Get<Camera>(); }
    int Selections() const { return hapticsBackend.Selections(); }
    // Screen pixel of a world point in the plane z = 0.
    Vec2 ScreenOf(Vec2 world) { return MainCamera().WorldToScreen({world.x, world.y, 0}).XY(); }

    RecordingMixer mixer;
    RecordingHaptics hapticsBackend;
    HapticsService haptics;
    TouchSource touches;
    CodePrefab ballTemplate{"Ball", &BuildBall};
    CodePrefab lineTemplate{"SplineLine", &BuildLine};
    EventLog log;
    Engine engine; // declared after everything the scene's components reach while it is torn down
    Scene* scene = nullptr;
    EventsManager* bus = nullptr;

private:
    // Holds the scene only until Start. Being declared last it is destroyed first, so a scene that
    // was never started still goes before the engine and devices it refers to.
    std::unique_ptr<Scene> m_Scene;
};

} // namespace brimful::kit
