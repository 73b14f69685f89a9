#include "RollingValley.h"

#include <box2d/box2d.h>

#include <memory>
#include <string>

#include "BallFeeder.h"
#include "cannons/BallsManager.h"
#include "cannons/BallsTriggerDespawner.h"
#include "cannons/CannonsTestKit.h"
#include "core/EventsManager.h"
#include "input/InputDetector.h"
#include "pieces/Cup.h"
#include "pieces/MovingSaw.h"
#include "pieces/Saw.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/render/AssetLibrary.h"
#include "platform/ui/UiImage.h"

namespace brimful {

namespace {
// Two drawn ramps zig-zag down between two walls into a funnel of two more lines; the funnel's
// hole lets the pile drain onto two cups and a kill zone.
constexpr float kHalfWidth = 12.0f;
constexpr float kRampGap = 2.5f;  // left open at a ramp's lower end for the stream to fall through
constexpr float kRampDrop = 8.0f; // about 20 degrees over the ramp's length
constexpr float kUpperRampY = 46.0f;
constexpr float kLowerRampY = 32.0f;
constexpr float kFunnelTop = 12.0f;
constexpr float kHoleHalfWidth = 2.0f; // ten balls wide, so the pile drains without jamming
constexpr float kWallTop = 52.0f;
constexpr int kWarmFrames = 600; // after the first fill: the stream settles and the cannons start pulsing
constexpr int kFillPerFrame = 8;

void AddCup(Scene& scene, const char* name, Vec3 at) {
    SceneNode& node = scene.CreateNode(name);
    node.SetLocalPosition(at);
    Shape2D& trigger = node.AddComponent<Shape2D>();
    trigger.m_Kind = Shape2D::Kind::Box;
    trigger.m_Size = {2.0f, 1.0f};
    trigger.m_IsTrigger = true;
    Cup& cup = node.AddComponent<Cup>();
    cup.m_BallsToWin = 1 << 30; // never completes: a completed cup speeds up time
    cup.m_3StarsScore = 1 << 30;
    cup.m_BallsInCupText = &scene.CreateNode("Label", &node).AddComponent<TextLabel>();
    cup.m_BallsInCupParticle = &node.AddComponent<ParticleEffect>();
    cup.m_CupCompletedParticle = &node.AddComponent<ParticleEffect>();
    SceneNode& sound = scene.CreateNode("Sound", &node);
    AudioPlayer& player = sound.AddComponent<AudioPlayer>();
    player.m_AudioSource = &sound.AddComponent<SoundSource>();
    cup.m_BallInCupAudioPlayer = &player;
    SceneNode& gauge = scene.CreateNode("Gauge", &node);
    cup.m_3StarsParent = &gauge;
    cup.m_3StarsFillImage = &gauge.AddComponent<UiImage>();
    for (int i = 0; i < 3; ++i) {
        SceneNode& star = scene.CreateNode("Star" + std::to_string(i), &gauge);
        cup.m_StarsParticlesGO.push_back(&star);
        cup.m_StarsExplosions.push_back(&star.AddComponent<ParticleEffect>());
    }
}

void AddMovingSaw(Scene& scene, Vec3 from, Vec3 to) {
    SceneNode& holder = scene.CreateNode("MovingSaw");
    SceneNode& mover = scene.CreateNode("Saw", &holder);
    Shape2D& blade = mover.AddComponent<Shape2D>();
    blade.m_Kind = Shape2D::Kind::Circle;
    blade.m_Radius = 0.4f;
    blade.m_IsTrigger = true;
    mover.AddComponent<Saw>();
    SceneNode& fromMarker = scene.CreateNode("From", &holder);
    fromMarker.SetLocalPosition(from);
    SceneNode& toMarker = scene.CreateNode("To", &holder);
    toMarker.SetLocalPosition(to);
    MovingSaw& saw = holder.AddComponent<MovingSaw>();
    saw.m_SawTransform = &mover;
    saw.m_PlaneLineTransform = &scene.CreateNode("Rail", &holder);
    saw.m_FromTransform = &fromMarker;
    saw.m_ToTransform = &toMarker;
    saw.m_Speed = 0.5f;
}

void AddKillZone(Scene& scene, Vec3 at, Vec2 size) {
    SceneNode& zone = scene.CreateNode("KillZone");
    zone.SetLocalPosition(at);
    Shape2D& box = zone.AddComponent<Shape2D>();
    box.m_Kind = Shape2D::Kind::Box;
    box.m_Size = size;
    box.m_IsTrigger = true;
    zone.AddComponent<BallsTriggerDespawner>();
}

// Each line is drawn the way the drawer draws one: spawned, pulled from its first to its last point.
void DrawLine(ObjectPool& pool, Prefab& lineTemplate, Vec2 from, Vec2 to) {
    SplineLine* line = pool.Spawn<SplineLine>(lineTemplate);
    line->SetFirstPoint({from.x, from.y, 0});
    line->SetLastPoint({to.x, to.y, 0});
    line->EndDrawingThisSpline();
}
} // namespace

RollingValley::RollingValley(int balls)
    : m_Balls(balls), m_BallTemplate("Ball", &kit::BuildBall), m_LineTemplate("SplineLine", &kit::BuildLine) {
    m_Engine.SetTouches(m_Touches);
    auto owned = std::make_unique<Scene>(m_Engine, "valley");
    Scene& scene = *owned;
    scene.CreateNode("Bus").AddComponent<EventsManager>();
    scene.CreateNode("Input").AddComponent<InputDetector>();
    m_Registry = &scene.CreateNode("Registry").AddComponent<BallsManager>();
    AssetLibrary& assets = scene.Get<AssetLibrary>();
    m_Registry->m_BallMat = &assets.AddMaterial("ball");
    m_Registry->m_RainbowsMat = {&assets.AddMaterial("red"), &assets.AddMaterial("blue")};
    m_Physics = &scene.Get<PhysicsWorld2D>();
    // Components added to a started scene run their created calls at once, so the pieces are
    // configured before the start; the lines come from the pool afterwards, as drawn lines do.
    BuildPieces(scene);
    m_Engine.ReplaceScene(std::move(owned));
    DrawLines(scene);
    Fill();
}

RollingValley::~RollingValley() = default;

void RollingValley::DrawLines(Scene& scene) {
    ObjectPool& pool = scene.Get<ObjectPool>();
    // Every ball the level will hold, and the dying ones the saw leaves for half a second, made ahead.
    pool.Prewarm(m_BallTemplate, m_Balls + m_Balls / 4 + 16);
    DrawLine(pool, m_LineTemplate, {-kHalfWidth, kWallTop}, {-kHalfWidth, kFunnelTop});
    DrawLine(pool, m_LineTemplate, {kHalfWidth, kWallTop}, {kHalfWidth, kFunnelTop});
    DrawLine(pool, m_LineTemplate, {-kHalfWidth, kUpperRampY},
             {kHalfWidth - kRampGap, kUpperRampY - kRampDrop});
    DrawLine(pool, m_LineTemplate, {kHalfWidth, kLowerRampY},
             {-kHalfWidth + kRampGap, kLowerRampY - kRampDrop});
    DrawLine(pool, m_LineTemplate, {-kHalfWidth, kFunnelTop}, {-kHoleHalfWidth, 0});
    DrawLine(pool, m_LineTemplate, {kHalfWidth, kFunnelTop}, {kHoleHalfWidth, 0});
}

void RollingValley::BuildPieces(Scene& scene) {
    // Under the hole: two cups catch most of the stream, the kill zone the rest.
    AddCup(scene, "CupLeft", {-1.25f, -3.0f, 0});
    AddCup(scene, "CupRight", {1.25f, -3.0f, 0});
    AddKillZone(scene, {0, -8.0f, 0}, {4 * kHalfWidth, 2});

    // A saw sweeping along the lower ramp, through the stream rolling on it.
    const float sawY = kLowerRampY - kRampDrop * 0.5f + 0.6f;
    AddMovingSaw(scene, {-8, sawY, 0}, {8, sawY, 0});

    // Two cannons above the valley, one sweeping its barrel; neither shoots, both pulse their counts.
    kit::CannonRig left = kit::BuildCannon(scene, m_BallTemplate, {-6, kWallTop + 4, 0}, 180, 15);
    left.cannon->m_IsRotating = true;
    left.cannon->m_RotationClamping = {120, 240};
    kit::BuildCannon(scene, m_BallTemplate, {6, kWallTop + 4, 0}, 180, 15);

    SceneNode& feederNode = scene.CreateNode("Feeder");
    m_Feeder = &feederNode.AddComponent<BallFeeder>();
    m_Feeder->m_BallTemplate = &m_BallTemplate;
    m_Feeder->m_Balls = m_Balls;
    m_Feeder->m_MaxPerFrame = kFillPerFrame;
    m_Feeder->m_AreaMin = {-kHalfWidth + 1, kUpperRampY + 1};
    m_Feeder->m_AreaMax = {kHalfWidth - 6, kUpperRampY + 4};
}

void RollingValley::Fill() {
    // Bounded, so a level that loses balls faster than it is fed cannot hang the program; the
    // measurement then reports the count as off its target.
    const int fillFrames = 4 * (m_Balls / kFillPerFrame + 1);
    for (int i = 0; i < fillFrames && LiveBalls() < m_Balls; ++i) Frame();
    // From here on every ball that leaves is replaced in the same frame.
    m_Feeder->m_MaxPerFrame = m_Balls;
    for (int i = 0; i < kWarmFrames; ++i) Frame();
}

void RollingValley::StepWorldOnly() {
    m_Physics->StepWorldOnly(kFrame);
}

int RollingValley::LiveBalls() const {
    return static_cast<int>(m_Registry->BallsSpawned().size());
}

int RollingValley::AwakeBalls() const {
    int awake = 0;
    for (const Ball* ball : m_Registry->BallsSpawned())
        if (ball->Rb2D().Handle()->IsAwake()) ++awake;
    return awake;
}

long RollingValley::Dropped() const {
    return m_Feeder->Dropped();
}

} // namespace brimful
