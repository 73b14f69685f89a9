/*
 * Takes in balls that touch the trigger, counts them and turns the count into completion and
 * stars. Each ball goes from OnTriggerBegan to BallOnCup, which updates the text, the gauge and
 * the events in a fixed order. Completion happens once per run and speeds up the engine's time
 * scale, which stays raised until LevelReset. Balls beyond the target still count and fill the
 * gauge.
 */
#include "pieces/Cup.h"

#include <algorithm>

#include "cannons/AudioPlayer.h"
#include "core/EventsManager.h"
#include "core/ReducedMotion.h"
#include "platform/Engine.h"
#include "platform/physics/Shape2D.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"

#include "platform/render/ParticleEffect.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

namespace {
constexpr float kCompletedTimeScale = 1.25f;
constexpr float kNormalTimeScale = 1.0f;
constexpr std::size_t kStarCount = 3;
// The text repeats Cup::kMostBalls by hand, so the two must change together.
constexpr std::string_view kBallCountBound = "an integer <= 100000";
bool IsBallCount(int n) {
    return n <= Cup::kMostBalls;
}
} // namespace

void Cup::Describe(FieldVisitor& v) {
    v.Field("m_BallsToWin", m_BallsToWin).AtLeast(1).Require(IsBallCount, kBallCountBound);
    v.Ref("m_BallsInCupText", m_BallsInCupText);
    v.Ref("m_BallsInCupParticle", m_BallsInCupParticle);
    v.Ref("m_CupCompletedParticle", m_CupCompletedParticle);
    v.Ref("m_BallInCupAudioPlayer", m_BallInCupAudioPlayer);
    v.Visit("m_3StarsParent", m_3StarsParent);
    v.Ref("m_3StarsFillImage", m_3StarsFillImage);
    v.Field("m_StarsParticlesGO", m_StarsParticlesGO)
        .Require([](const auto& stars) { return stars.size() >= 3; }, "three star nodes");
    v.Refs("m_StarsExplosions", m_StarsExplosions);
    v.Require("m_StarsExplosions", m_StarsExplosions.size() >= 3, "three star effects");
    // The gauge fills between the target and the third star, so the third star lies beyond the target.
    v.Field("m_3StarsScore", m_3StarsScore).Require(IsBallCount, kBallCountBound);
    v.Require("m_3StarsScore", m_3StarsScore > m_BallsToWin, "an integer > m_BallsToWin");
    v.Operation("LevelReset", Delegate<void()>::Bind(this, &Cup::LevelReset));
}

void Cup::OnFirstActivated() {
    ResetCup();
}

void Cup::LevelReset() {
    // ResetCup also serves the first activation, so the engine-wide time scale is restored here
    // and not there.
    ResetCup();
    GetEngine().Time().SetTimeScale(kNormalTimeScale);
}

void Cup::ResetCup() {
    m_StarsGained = 0;
    m_BallsInBasket = 0;
    m_IsCompleted = false;
    if (m_3StarsParent) m_3StarsParent->SetActive(false);
    SetBallsInCupText();
    // Switching the stars off also rearms them, because SetStars skips a star that is already
    // active.
    for (SceneNode* star : m_StarsParticlesGO)
        if (star) star->SetActive(false);
}

void Cup::SetBallsInCupText() {
    m_TextBuffer.Clear().Append(m_BallsInBasket).Append("/").Append(m_BallsToWin);
    if (m_BallsInCupText) m_BallsInCupText->SetText(m_TextBuffer.View());
}

void Cup::OnTriggerBegan(Shape2D& other) {
    SceneNode& ball = other.Node();
    if (!ball.CompareTag("Ball")) return;
    // The ball goes back to the pool before it is counted, and nothing after this line uses its
    // node.
    GetScene().Get<ObjectPool>().Despawn(ball);
    BallOnCup();
}

void Cup::BallOnCup() {
    // A burst per ball is the busiest effect of a full cup: reduced motion keeps only the completion's.
    if (m_BallsInCupParticle && !ReducedMotion::IsOn()) m_BallsInCupParticle->Play();
    if (m_BallInCupAudioPlayer) m_BallInCupAudioPlayer->Play();
    ++m_BallsInBasket;
    SetBallsInCupText();
    // Runs before m_IsCompleted is set below, so the ball that reaches the target leaves the gauge
    // alone and the next one is the first to fill it.
    SetStars();
    EventsManager::Instance->OnBallOnCup();
    // Later balls stop here, which keeps the completion effect, event and speed-up to one per run.
    if (m_IsCompleted || m_BallsInBasket < m_BallsToWin) return;
    // Set before OnCupCompleted is raised, so its listeners already find the cup completed.
    m_IsCompleted = true;
    if (m_3StarsParent) m_3StarsParent->SetActive(true);
    if (m_CupCompletedParticle) m_CupCompletedParticle->Play();
    EventsManager::Instance->OnCupCompleted();
    GetEngine().Time().SetTimeScale(kCompletedTimeScale);
}

void Cup::SetStars() {
    if (!m_IsCompleted) return;
    const int span = m_3StarsScore - m_BallsToWin;
    const float gained = static_cast<float>(m_BallsInBasket - m_BallsToWin) * 100.0f;
    // A gauge with no span is full from the first ball after completion.
    const float fill = (span == 0 ? 100.0f : std::min(gained / static_cast<float>(span), 100.0f)) / 100.0f;
    if (m_3StarsFillImage) m_3StarsFillImage->SetFillAmount(fill);
    // With a target of 10 and a third star at 50, the span is 40. Ball 20 gives exactly 0.25,
    // which is not enough, so the stars come at balls 21, 41 and 50.
    const bool reached[kStarCount] = {fill > 0.25f, fill > 0.75f, fill >= 1.0f};
    for (std::size_t i = 0; i < kStarCount && i < m_StarsParticlesGO.size(); ++i) {
        SceneNode* star = m_StarsParticlesGO[i];
        // The node's active flag records that a star was won, so its explosion and count come
        // once. A short span can light several stars with one ball.
        if (!reached[i] || star == nullptr || star->ActiveSelf()) continue;
        star->SetActive(true);
        if (i < m_StarsExplosions.size() && m_StarsExplosions[i]) m_StarsExplosions[i]->Play();
        ++m_StarsGained;
    }
}

} // namespace brimful
