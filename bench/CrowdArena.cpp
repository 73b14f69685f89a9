#include "CrowdArena.h"

#include <box2d/box2d.h>

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>

#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "input/SplineLine.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "platform/ContentReport.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/render/AssetLibrary.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

namespace {
constexpr float kBallPitch = 0.42f; // between poured balls in a row: a diameter and some room
constexpr float kPourBelow = 0.5f;  // the poured row's height under the ceiling
constexpr float kWallThickness = 1.0f;
constexpr float kRampGap = 3.5f;   // left open at a ramp's lower end for the stream to fall through
constexpr float kRampDrop = 10.0f; // about 20 degrees: the stream rolls on, it does not pile up
constexpr float kRampTops[] = {42.0f, 28.0f};
constexpr float kDrainHalfWidth = 2.0f;
constexpr int kBootFrames = 600;

Prefab& Template(Scene& scene, const char* name) {
    Prefab* prefab = scene.Get<AssetLibrary>().FindPrefab(name);
    if (prefab == nullptr) throw std::runtime_error(std::string("the game scene has no template ") + name);
    return *prefab;
}

GameRuntime::Options InMemory(const std::string& contentRoot) {
    GameRuntime::Options options;
    options.memoryStore = true;
    if (!contentRoot.empty()) options.contentRoot = contentRoot;
    return options;
}
} // namespace

CrowdArena::CrowdArena(int balls, float pourSpeed, const std::string& contentRoot)
    : m_Balls(balls), m_PourSpeed(pourSpeed), m_Runtime(InMemory(contentRoot), nullptr, nullptr) {
    ContentReport report;
    if (!m_Runtime.Open(report)) throw std::runtime_error("the game's content does not load");
    m_Runtime.StartAtGame();
    Scene* scene = nullptr;
    for (int i = 0; i < kBootFrames; ++i) {
        scene = m_Runtime.GetEngine().CurrentScene();
        if (scene != nullptr && scene->FindComponent<LevelsManager>() != nullptr &&
            scene->FindComponent<LevelsManager>()->CurrentLevel() != nullptr)
            break;
        m_Runtime.Frame(kFrame);
    }
    if (scene == nullptr || scene->FindComponent<LevelsManager>() == nullptr)
        throw std::runtime_error("the game scene did not start");
    m_Physics = &scene->Get<PhysicsWorld2D>();
    m_BallTemplate = &Template(*scene, "Ball");
    PutLevelAway(*scene);
    // Every ball the box will hold made ahead, so the fill does not grow the pool.
    scene->Get<ObjectPool>().Prewarm(*m_BallTemplate, m_Balls + 16);
    BuildBox(*scene);
}

CrowdArena::~CrowdArena() = default;

void CrowdArena::PutLevelAway(Scene& scene) {
    Level* level = scene.FindComponent<LevelsManager>()->CurrentLevel();
    if (level != nullptr) level->Node().SetActive(false);
}

void CrowdArena::BuildBox(Scene& scene) {
    AddWall(scene, -kHalfWidth - kWallThickness * 0.5f);
    AddWall(scene, kHalfWidth + kWallThickness * 0.5f);
    m_Barriers.push_back({{-kHalfWidth, -1}, {-kHalfWidth, kCeiling + 1}});
    m_Barriers.push_back({{kHalfWidth, -1}, {kHalfWidth, kCeiling + 1}});
    // The lines run into the walls, so no corner is left open.
    const float into = kHalfWidth + kWallThickness * 0.5f;
    const float slope = kFloorSide / kHalfWidth;
    DrawLine(scene, {-into, kCeiling}, {into, kCeiling});
    DrawLine(scene, {-into, into * slope}, {0, 0});
    DrawLine(scene, {0, 0}, {into, into * slope});
    for (std::size_t i = 0; i < std::size(kRampTops); ++i) {
        const float top = kRampTops[i];
        const float side = i % 2 == 0 ? -1.0f : 1.0f; // the ramp's high end is at this wall
        DrawLine(scene, {side * into, top}, {-side * (kHalfWidth - kRampGap), top - kRampDrop});
    }
    SceneNode& drain = scene.Get<ObjectPool>().Spawn(Template(scene, "KillZone"), {0, 0.6f, 0});
    Shape2D* zone = drain.GetComponent<Shape2D>();
    zone->m_Size = {2 * kDrainHalfWidth, 1.2f};
    zone->Rebuild();
}

void CrowdArena::AddWall(Scene& scene, float x) {
    SceneNode& wall = scene.Get<ObjectPool>().Spawn(Template(scene, "Block"), {x, kCeiling * 0.5f, 0});
    wall.SetLocalScale({kWallThickness, kCeiling + 4, 1});
    wall.GetComponent<Shape2D>()->Rebuild();
}

// Drawn as the drawer draws a line: spawned, pulled from its first to its last point.
void CrowdArena::DrawLine(Scene& scene, Vec2 from, Vec2 to) {
    SplineLine* line = scene.Get<ObjectPool>().Spawn<SplineLine>(Template(scene, "Line"));
    line->SetFirstPoint({from.x, from.y, 0});
    line->SetLastPoint({to.x, to.y, 0});
    line->EndDrawingThisSpline();
    m_Barriers.push_back({from, to});
}

int CrowdArena::RowSize() {
    return static_cast<int>((2 * kHalfWidth - 1) / kBallPitch);
}

void CrowdArena::FillAndWarm(int frames) {
    // Bounded, so a box that drains faster than it is poured cannot hang the program.
    const int fillFrames = 4 * (m_Balls / RowSize() + 1);
    for (int i = 0; i < fillFrames && LiveBalls() < m_Balls; ++i) Frame();
    for (int i = 0; i < frames; ++i) Frame();
}

void CrowdArena::Frame() {
    Pour(m_Balls - LiveBalls());
    m_Runtime.GetEngine().Frame(kFrame);
}

// One row under the ceiling at most: the row poured a frame earlier has moved a diameter down.
void CrowdArena::Pour(int most) {
    m_JustPoured.clear();
    if (most <= 0) return;
    const int row = RowSize();
    const int count = most < row ? most : row;
    ObjectPool& pool = m_Physics->GetScene().Get<ObjectPool>();
    const int first = static_cast<int>(NextUnit() * static_cast<float>(row));
    for (int i = 0; i < count; ++i) {
        const int slot = (first + i * 7) % row; // spread over the row when only a few are missing
        const float x =
            -kHalfWidth + 0.5f + kBallPitch * (static_cast<float>(slot) + 0.5f) + (NextUnit() - 0.5f) * 0.05f;
        Ball* ball = pool.Spawn<Ball>(*m_BallTemplate, {x, kCeiling - kPourBelow, 0});
        if (ball == nullptr) break;
        ball->ActivatePhysics();
        ball->Rb2D().SetVelocity({(NextUnit() - 0.5f) * 2.0f, -m_PourSpeed});
        m_JustPoured.push_back(ball);
        ++m_Poured;
    }
}

float CrowdArena::NextUnit() {
    m_Seed = m_Seed * 1664525u + 1013904223u;
    return static_cast<float>(m_Seed >> 8) / static_cast<float>(1u << 24);
}

int CrowdArena::LiveBalls() const {
    return static_cast<int>(LiveBallList().size());
}

const std::vector<Ball*>& CrowdArena::LiveBallList() const {
    return BallsManager::Instance->BallsSpawned();
}

int CrowdArena::AwakeBalls() const {
    int awake = 0;
    for (const Ball* ball : LiveBallList())
        if (ball->Rb2D().Handle()->IsAwake()) ++awake;
    return awake;
}

bool CrowdArena::Inside(Vec2 p) {
    const float floor = std::fabs(p.x) * kFloorSide / kHalfWidth;
    return std::fabs(p.x) < kHalfWidth && p.y < kCeiling && p.y > floor;
}

} // namespace brimful
