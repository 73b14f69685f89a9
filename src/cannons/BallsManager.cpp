/*
 * Keeps the registry of balls in play, fed by the spawn and despawn events on the bus, and picks
 * their materials. A vector serves walks over all balls, while an open-addressing hash table finds
 * a ball from its node; both must always hold the same balls. A completed cup switches the balls
 * to rainbow materials, and a win, loss or restart switches back and returns every ball to the
 * pool.
 */
#include "cannons/BallsManager.h"

#include <algorithm>
#include <cstdint>

#include "cannons/Ball.h"
#include "core/EventsManager.h"
#include "platform/Engine.h"
#include "platform/physics/Body2D.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
constexpr std::size_t kBallRoom = 500;
// The index mask needs a power of two. At the three-quarter limit this holds 768 balls, and
// inserting the 769th doubles the table.
constexpr std::size_t kTableSlots = 1024; // a power of two, about twice the ball room
// Compared with a squared length, which saves the root; it equals a speed of about 0.22.
constexpr float kRestSqrSpeed = 0.05f;
} // namespace

constinit SingleInstance<BallsManager> BallsManager::Instance;

// --- node table ---------------------------------------------------------------------------------

BallsManager::NodeTable::NodeTable(std::size_t slots) : m_Slots(slots), m_Mask(slots - 1) {}

std::size_t BallsManager::NodeTable::Home(const SceneNode* node) const {
    // Fibonacci hashing of the address; the low bits of an address are alignment and carry nothing.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
    // Takes bits from the upper half of the product, where the multiplication has mixed the
    // address, then masks them to a slot number.
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & m_Mask;
}

// Walks from the home slot, wrapping at the end, until it meets the node or an empty slot. The
// slot count stands for "not found". The loop ends only because the table is never full.
std::size_t BallsManager::NodeTable::IndexOf(const SceneNode* node) const {
    for (std::size_t i = Home(node);; i = (i + 1) & m_Mask) {
        if (m_Slots[i].node == node) return i;
        if (m_Slots[i].node == nullptr) return m_Slots.size();
    }
}

Ball* BallsManager::NodeTable::Find(const SceneNode& node) const {
    const std::size_t i = IndexOf(&node);
    return i == m_Slots.size() ? nullptr : m_Slots[i].ball;
}

void BallsManager::NodeTable::Insert(const SceneNode& node, Ball& ball) {
    // Kept at most three quarters full so a probe always meets an empty slot; growing is only for
    // more balls than the registry was made for.
    if ((m_Size + 1) * 4 > m_Slots.size() * 3) Grow();
    std::size_t i = Home(&node);
    while (m_Slots[i].node != nullptr && m_Slots[i].node != &node) i = (i + 1) & m_Mask;
    // A node already present keeps its slot and only has its ball replaced, so the size does not
    // change.
    if (m_Slots[i].node == nullptr) ++m_Size;
    m_Slots[i] = {&node, &ball};
}

void BallsManager::NodeTable::Erase(const SceneNode& node) {
    std::size_t hole = IndexOf(&node);
    if (hole == m_Slots.size()) return;
    // A bare gap would cut the probe run: a lookup stops at the first empty slot and would miss
    // entries stored beyond it. The loop below closes the gap.
    m_Slots[hole] = {};
    --m_Size;
    // Backward-shift: pull later entries of the probe run into the hole when their home allows it.
    for (std::size_t i = (hole + 1) & m_Mask; m_Slots[i].node != nullptr; i = (i + 1) & m_Mask) {
        const std::size_t home = Home(m_Slots[i].node);
        // True when the entry's home lies after the hole, up to its own slot, wrapping included;
        // moving it would put it ahead of its home, where no probe looks. With the hole at 5 and
        // the entry at 6, home 6 stays and home 5 moves. With the hole at 1022 and the entry at 1,
        // home 1023 stays and home 1022 moves.
        const bool homeBetween = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (homeBetween) continue;
        m_Slots[hole] = m_Slots[i];
        m_Slots[i] = {};
        // The move leaves a new gap, which later entries of the run may have to fill in turn.
        hole = i;
    }
}

void BallsManager::NodeTable::Clear() {
    if (m_Size == 0) return;
    std::fill(m_Slots.begin(), m_Slots.end(), Slot{});
    m_Size = 0;
}

void BallsManager::NodeTable::Grow() {
    std::vector<Slot> old(m_Slots.size() * 2);
    old.swap(m_Slots);
    // Must be updated before the entries go back in, since Home() depends on it and each entry's
    // slot can change. The reinserted entries fill at most three eighths of the doubled table, so
    // Insert() does not grow it again.
    m_Mask = m_Slots.size() - 1;
    m_Size = 0;
    for (const Slot& slot : old)
        if (slot.node != nullptr) Insert(*slot.node, *slot.ball);
}

// --- registry -----------------------------------------------------------------------------------

BallsManager::BallsManager() : m_BallsSpawnedByTransform(kTableSlots) {
    // Avoids reallocating the list during play until more than 500 balls are out at once.
    m_BallsSpawned.reserve(kBallRoom);
}

BallsManager::~BallsManager() {
    Instance.Unregister(*this);
}

void BallsManager::Describe(FieldVisitor& v) {
    v.Visit("m_BallMat", m_BallMat);
    v.Visit("m_RainbowsMat", m_RainbowsMat);
    v.Visit("m_IsRainbowColors", m_IsRainbowColors);
}

void BallsManager::OnCreated() {
    Instance.Register(*this);
}

// Needs the events bus to be registered already, as the instance is used without a check.
void BallsManager::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.BallSpawned(), &BallsManager::OnBallSpawned);
    Listen(bus.BallDespawned(), &BallsManager::OnBallDespawned);
    Listen(bus.LevelLost(), &BallsManager::OnLevelLost);
    Listen(bus.LevelWon(), &BallsManager::OnLevelWon);
    Listen(bus.LevelRestart(), &BallsManager::OnLevelRestart);
    Listen(bus.DestroyBall(), &BallsManager::OnDestroyBall);
    Listen(bus.CupCompleted(), &BallsManager::OnCupCompleted);
}

// True for an empty list as well; a single ball above the limit makes it false.
bool BallsManager::AreBallsStatic() const {
    for (const Ball* ball : m_BallsSpawned)
        if (ball->Rb2D().Velocity().SqrLength() > kRestSqrSpeed) return false;
    return true;
}

Ball* BallsManager::GetBallByTransform(const SceneNode& node) const {
    return m_BallsSpawnedByTransform.Find(node);
}

void BallsManager::OnBallSpawned(Ball& ball) {
    m_BallsSpawned.push_back(&ball);
    m_BallsSpawnedByTransform.Insert(ball.Node(), ball);
    ball.ChangeMaterial(m_IsRainbowColors ? NextRainbowMaterial() : m_BallMat);
}

void BallsManager::OnBallDespawned(SceneNode& node) {
    Ball* ball = m_BallsSpawnedByTransform.Find(node);
    // Normal during ClearSpawnedBalls(), which takes the ball out of both containers before
    // despawning it.
    if (ball == nullptr) return;
    const auto it = std::find(m_BallsSpawned.begin(), m_BallsSpawned.end(), ball);
    if (it != m_BallsSpawned.end()) m_BallsSpawned.erase(it);
    m_BallsSpawnedByTransform.Erase(node);
}

void BallsManager::OnLevelLost() {
    m_IsRainbowColors = false;
    ClearSpawnedBalls();
}

void BallsManager::OnLevelWon(int, int) {
    m_IsRainbowColors = false;
    ClearSpawnedBalls();
}

void BallsManager::OnLevelRestart() {
    m_IsRainbowColors = false;
    ClearSpawnedBalls();
}

void BallsManager::OnDestroyBall(SceneNode& node) {
    // Nodes that are not registered balls are ignored. The ball stays registered until its delayed
    // despawn is announced.
    if (Ball* ball = m_BallsSpawnedByTransform.Find(node)) ball->DestroyBall();
}

void BallsManager::OnCupCompleted() {
    m_IsRainbowColors = true;
    // Repaints the balls already out; those spawned later get theirs in OnBallSpawned() while the
    // flag is set.
    for (Ball* ball : m_BallsSpawned) ball->ChangeMaterial(NextRainbowMaterial());
}

RenderMaterial* BallsManager::NextRainbowMaterial() {
    if (m_RainbowsMat.empty()) return m_BallMat;
    // Drawing until the pick differs from the last one only ends when there is another material
    // to draw; with a single one, that one is the pick.
    const bool varied = std::any_of(m_RainbowsMat.begin(), m_RainbowsMat.end(),
                                    [this](const RenderMaterial* m) { return m != m_RainbowsMat.front(); });
    if (!varied) {
        m_LastMat = m_RainbowsMat.front();
        return m_LastMat;
    }
    Random& random = GetEngine().GetRandom();
    const int count = static_cast<int>(m_RainbowsMat.size());
    m_TempMat = m_LastMat;
    // Compares materials, not positions in the list: with A, A, B and A picked last, only B ends
    // the loop. The check above guarantees that a different one exists.
    while (m_TempMat == m_LastMat)
        m_TempMat = m_RainbowsMat[static_cast<std::size_t>(random.Range(0, count))];
    m_LastMat = m_TempMat;
    return m_LastMat;
}

// Also takes balls still waiting out their DestroyBall() delay, so none of them carries over into
// the next level.
void BallsManager::ClearSpawnedBalls() {
    ObjectPool& pool = GetScene().Get<ObjectPool>();
    // Last to first; the list only shrinks from its end here.
    while (!m_BallsSpawned.empty()) {
        m_TempBall = m_BallsSpawned.back();
        // Uses the ball's node as key, so it runs while the ball is still in hand and before the
        // pool takes the node back.
        m_BallsSpawnedByTransform.Erase(m_TempBall->Node());
        m_BallsSpawned.pop_back();
        // Raises BallDespawned, which finds the ball already gone.
        pool.Despawn(m_TempBall->Node());
    }
    m_TempBall = nullptr;
    m_BallsSpawned.clear();
    m_BallsSpawnedByTransform.Clear();
}

} // namespace brimful
