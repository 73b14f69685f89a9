/*
 * Declares the component that takes a ball from pool to play and back. OnSpawn() shows it and
 * stamps the time; DestroyBall() hides it at once but returns it to the pool only after a delay,
 * and OnDespawn() then stops its motion for the next use.
 */
#pragma once

#include "platform/scene/Component.h"
#include "platform/time/Wait.h"

namespace brimful {

class Body2D;
class Shape2D;
class MeshView;
class HighlightFx;
class ParticleEffect;
class RenderMaterial;

// The pooled projectile: announces its own spawn and despawn on the bus.
class Ball : public Component {
    BRIMFUL_COMPONENT(Ball)
public:
    // Wired in the ball template.
    Body2D* m_Rb2D = nullptr;
    HighlightFx* m_HighlightFx = nullptr;
    MeshView* m_MeshView = nullptr;
    Shape2D* m_CircleShape = nullptr;
    ParticleEffect* m_SpawnParticles = nullptr;
    ParticleEffect* m_DestroyParticles = nullptr;

    void Describe(FieldVisitor& v) override;

    Body2D& Rb2D() const { return *m_Rb2D; }
    float LastSpawnTime() const { return m_LastSpawnTime; }
    void SetLastSpawnTime(float t) { m_LastSpawnTime = t; }

    void OnSpawn() override;
    void OnDespawn() override;
    void ActivatePhysics();
    void DestroyBall();
    bool CanBeMultiplied() const;
    void Highlit();
    void ChangeMaterial(RenderMaterial* mat);

private:
    WaitForSeconds m_WaitForDespawn{0.5f};
    // Game time in seconds; CanBeMultiplied() stays false until more than 0.1 s have passed since.
    float m_LastSpawnTime = 0;
};

} // namespace brimful
