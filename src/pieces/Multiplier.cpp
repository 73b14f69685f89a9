/*
 * Spawns clones of a ball that enters the gate, and shows the gate's value or hides it until the
 * first such ball. One list, m_TransformToAvoid, holds the nodes this gate must ignore: balls it
 * has multiplied and the clones it made. A contact checks that list, adds the ball, spawns the
 * clones and then raises AllBallSpawned. Nodes leave the list when their ball despawns or the
 * level resets.
 */
#include "pieces/Multiplier.h"

#include <algorithm>
#include <cmath>

#include "cannons/AudioPlayer.h"
#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "core/EventsManager.h"
#include "platform/Contract.h"
#include "platform/Engine.h"
#include "platform/physics/Shape2D.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/TweenRunner.h"
#include "platform/ui/TextLabel.h"

namespace brimful {

namespace {
constexpr std::size_t kAvoidRoom = 50;
constexpr float kPunchSeconds = 0.25f;
constexpr int kPunchVibrato = 10;
constexpr float kPunchElasticity = 1.0f;

// A channel as an 8-bit value (rounded to nearest, halves to even) and back.
float Quantise(float channel) {
    // A channel of 0.5 becomes 127.5, rounds to the even 128 and comes back as about 0.502.
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return std::nearbyint(clamped * 255.0f) / 255.0f;
}
} // namespace

Multiplier::Multiplier() {
    // Room for the first 50 nodes spares the list from growing in the middle of play; it may still
    // grow beyond that.
    m_TransformToAvoid.reserve(kAvoidRoom);
}

void Multiplier::Describe(FieldVisitor& v) {
    v.Visit("m_IsHidden", m_IsHidden);
    v.Visit("m_MultiplierSize", m_MultiplierSize);
    v.Visit("m_Value", m_Value);
    v.Visit("m_Colors", m_Colors);
    v.Require("m_Value", m_Value >= 1 && m_Value <= 10 && m_Value <= static_cast<int>(m_Colors.size()),
              "an integer from 1 to the number of colours in m_Colors (at most 10)");
    v.Visit("m_BallTemplate", m_BallTemplate);
    v.Ref("m_TextValue", m_TextValue);
    v.Ref("m_MultiplyAudioPlayer", m_MultiplyAudioPlayer);
    v.Ref("m_Sprite", m_Sprite);
    v.Visit("AllBallSpawned", AllBallSpawned);
    v.Operation("LevelReset", Delegate<void()>::Bind(this, &Multiplier::LevelReset));
    v.Operation("CreateSequence", Delegate<void()>::Bind(this, &Multiplier::CreateSequence));
    v.Operation("SetMultiplierSize", Delegate<void()>::Bind(this, &Multiplier::SetMultiplierSize));
    v.Operation("RevealeMultiplier", Delegate<void()>::Bind(this, &Multiplier::RevealeMultiplier));
    v.Operation("OnAllBallSpawned", Delegate<void()>::Bind(this, &Multiplier::OnAllBallSpawned));
}

void Multiplier::OnFirstActivated() {
    // The content check refuses a gate without them; a gate built in code must set them too.
    BRIMFUL_EXPECT(m_TextValue && m_Sprite && m_MultiplyAudioPlayer && m_BallTemplate,
                   "a gate needs its m_TextValue, m_Sprite, m_MultiplyAudioPlayer and m_BallTemplate");
    // The sequence is built once and kept for every later punch of the text.
    CreateSequence();
    SetMultiplier(m_IsHidden);
}

void Multiplier::OnEnabled() {
    Listen(EventsManager::Instance->BallDespawned(), &Multiplier::OnBallDespawned);
}

void Multiplier::SetMultiplier(bool isHidden) {
    if (isHidden) {
        SetMultiplierHidden();
        return;
    }
    if (!m_Colors.empty()) {
        // Content validation keeps the value in range; the clamp only keeps a bad file from reading
        // past the table.
        const int index = std::clamp(m_Value - 1, 0, static_cast<int>(m_Colors.size()) - 1);
        const ColorRgba c = m_Colors[static_cast<std::size_t>(index)];
        m_Sprite->SetColor({Quantise(c.r), Quantise(c.g), Quantise(c.b), kPanelAlpha});
    }
    m_TextBuffer.Clear().Append("X").Append(m_Value);
    m_TextValue->SetText(m_TextBuffer.View());
    SetMultiplierSize();
}

void Multiplier::SetMultiplierHidden() {
    m_Sprite->SetColor({0.0f, 1.0f, 1.0f, kPanelAlpha});
    m_TextBuffer.Clear().Append("????");
    m_TextValue->SetText(m_TextBuffer.View());
}

void Multiplier::SetMultiplierSize() {
    // The panel is drawn flat, so the size's z becomes the height on the sprite's y.
    m_Sprite->Node().SetLocalScale({m_MultiplierSize.x, m_MultiplierSize.z, 0});
    m_TextValue->SetRectSize({m_MultiplierSize.x, m_MultiplierSize.z});
}

void Multiplier::CreateSequence() {
    m_MultiplySequence = &GetScene().Get<TweenRunner>().CreateSequence();
    // Without this a finished sequence would be discarded, and the Restart at the next ball needs
    // it again. The pause keeps the text still until a ball comes.
    m_MultiplySequence->SetAutoKill(false);
    m_MultiplySequence->Pause();
    m_MultiplySequence->AppendPunchScale(m_TextValue->Node(), Vec3::One(), kPunchSeconds, kPunchVibrato,
                                         kPunchElasticity);
}

void Multiplier::LevelReset() {
    // With the list empty, a ball still in play would count as new to this gate.
    m_TransformToAvoid.clear();
    SetMultiplier(m_IsHidden);
    // Lets a hidden gate be revealed again in the next run.
    m_HasBeenRevelead = false;
}

void Multiplier::RevealeMultiplier() {
    if (m_HasBeenRevelead) return;
    m_HasBeenRevelead = true;
    SetMultiplier(false);
}

void Multiplier::OnAllBallSpawned() {
    if (!AllBallSpawned.Empty()) AllBallSpawned.Invoke();
}

bool Multiplier::IsAvoided(const SceneNode& node) const {
    return std::find(m_TransformToAvoid.begin(), m_TransformToAvoid.end(), &node) != m_TransformToAvoid.end();
}

void Multiplier::OnTriggerBegan(Shape2D& other) {
    SceneNode& node = other.Node();
    if (!node.CompareTag("Ball")) return;
    // Clones appear close to the ball that made them, often inside this same gate; without this
    // check they would be multiplied in turn without end.
    if (IsAvoided(node)) return;
    Ball* ball = BallsManager::Instance->GetBallByTransform(node);
    if (ball == nullptr || !ball->CanBeMultiplied()) return;
    if (m_IsHidden && !m_HasBeenRevelead) {
        m_HasBeenRevelead = true;
        SetMultiplier(false);
    }
    // Listed before any clone is made, so a further contact of the same ball does nothing.
    m_TransformToAvoid.push_back(&node);
    // A punch cut short by the next ball may have left the text at another size, so the new one
    // starts from full scale.
    m_TextValue->Node().SetLocalScale(Vec3::One());
    // Made at the first activation; a contact may come in the fixed steps of the frame before it.
    if (m_MultiplySequence) m_MultiplySequence->Restart();
    // The entering ball is not used up here: a value of 3 spawns three clones beside it.
    for (int i = 0; i < m_Value; ++i) SpawnNewBall(other);
    OnAllBallSpawned();
}

void Multiplier::SpawnNewBall(Shape2D& ball) {
    const SceneNode& entering = ball.Node();
    const Vec3 p = entering.WorldPosition();
    Random& random = GetEngine().GetRandom();
    // Each axis takes its own draw, so the clones scatter over a square up to 0.1 either way. A
    // ball at (2, 3) with draws of 0.5 and -1 gives a clone at (2.05, 2.9).
    const float dx = random.InsideUnitCircle().x;
    const float dy = random.InsideUnitCircle().y;
    const Vec3 at{p.x + kSpawnSpread * dx, p.y + kSpawnSpread * dy, 0};
    SceneNode& clone =
        GetScene().Get<ObjectPool>().Spawn(*m_BallTemplate, at, entering.WorldRotation(), nullptr);
    m_TempBall = clone.GetComponent<Ball>();
    BRIMFUL_EXPECT(m_TempBall != nullptr, "a gate's m_BallTemplate makes a Ball");
    clone.SetWorldPosition(at);
    m_TempBall->Highlit();
    // Listed before its physics starts, so the clone's first contact with this gate is already
    // ignored.
    m_TransformToAvoid.push_back(&clone);
    m_TempBall->ActivatePhysics();
    m_MultiplyAudioPlayer->Play();
}

void Multiplier::OnBallDespawned(SceneNode& node) {
    // Nodes are pooled and the list compares addresses. An entry left behind would make the gate
    // ignore a later ball that reuses the node. A node is listed at most once, so one erase is
    // enough.
    auto it = std::find(m_TransformToAvoid.begin(), m_TransformToAvoid.end(), &node);
    if (it != m_TransformToAvoid.end()) m_TransformToAvoid.erase(it);
}

} // namespace brimful
