#include "cannons/Ball.h"

#include "core/EventsManager.h"
#include "platform/physics/Body2D.h"
#include "platform/physics/Shape2D.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshView.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
constexpr float kMultiplyCooldown = 0.1f; // a fresh ball (a clone included) is not cloned again at once
// How far below the screen's lower edge a ball that has fallen below every piece stops taking part
// in contacts: out of sight, it can only fall on to a kill zone, and the balls it would have met
// there are out of sight too. More than a screen's height, so that only a fall far below the
// pieces (a kill zone far down) coasts, and the usual kill zone just below the screen, with the
// balls that fall past it dying, is left to the physics as it always was.
constexpr float kCoastBelowView = 20.0f;
} // namespace

void Ball::Describe(FieldVisitor& v) {
    v.Ref("m_Rb2D", m_Rb2D);
    v.Ref("m_HighlightFx", m_HighlightFx);
    v.Ref("m_MeshView", m_MeshView);
    v.Ref("m_CircleShape", m_CircleShape);
    v.Ref("m_SpawnParticles", m_SpawnParticles);
    v.Ref("m_DestroyParticles", m_DestroyParticles);
    v.Operation("ActivatePhysics", Delegate<void()>::Bind(this, &Ball::ActivatePhysics));
    v.Operation("DestroyBall", Delegate<void()>::Bind(this, &Ball::DestroyBall));
    v.Operation("Highlit", Delegate<void()>::Bind(this, &Ball::Highlit));
}

void Ball::OnSpawn() {
    m_SpawnParticles->Play();
    m_MeshView->SetEnabled(true);
    m_CircleShape->SetEnabled(true);
    m_LastSpawnTime = Time().Time();
    EventsManager::Instance->OnBallSpawned(*this);
}

void Ball::OnDespawn() {
    EventsManager::Instance->OnBallDespawned(Node());
    // A recycled ball starts at rest: gate clones get no speed of their own, and cannons set theirs.
    m_Rb2D->SetVelocity({0, 0});
    m_Rb2D->SetAngularVelocity(0);
}

void Ball::ActivatePhysics() {
    m_Rb2D->SetKinematic(false);
    m_Rb2D->SetSimulated(true);
    const Camera& camera = GetScene().Get<Camera>();
    m_Rb2D->AllowCoastingBelow(camera.Position().y - camera.VisibleHalfHeight() - kCoastBelowView);
}

void Ball::DestroyBall() {
    m_MeshView->SetEnabled(false);
    m_CircleShape->SetEnabled(false);
    m_DestroyParticles->Play();
    // Going back to the pool deactivates the node, which ends this routine if the registry was first.
    StartRoutine([this](int& step) -> Wait {
        if (step == 0) {
            step = 1;
            return m_WaitForDespawn;
        }
        GetScene().Get<ObjectPool>().Despawn(Node());
        return Wait::Done();
    });
}

bool Ball::CanBeMultiplied() const {
    return Time().Time() - m_LastSpawnTime > kMultiplyCooldown;
}

void Ball::Highlit() {
    m_HighlightFx->HitFlash();
}

void Ball::ChangeMaterial(RenderMaterial* mat) {
    m_MeshView->SetMaterial(mat);
}

} // namespace brimful
