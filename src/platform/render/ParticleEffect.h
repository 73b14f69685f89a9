#pragma once

#include "platform/Vec.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/GameTime.h"

namespace brimful {

// A burst of particles that can be played. The renderer draws a playing burst from its start
// time, its count and its colour; the effect itself only keeps the timing.
class ParticleEffect : public Component {
    BRIMFUL_COMPONENT(ParticleEffect)
public:
    int m_Count = 12;
    float m_Duration = 0.5f; // game seconds
    float m_Speed = 2.0f;    // world units per second
    float m_Size = 0.08f;
    ColorRgba m_Color{1, 1, 1, 1};
    float m_Gravity = 0.0f;

    void Describe(FieldVisitor& v) override {
        v.Visit("m_Count", m_Count);
        v.Visit("m_Duration", m_Duration);
        v.Visit("m_Speed", m_Speed);
        v.Visit("m_Size", m_Size);
        v.Visit("m_Color", m_Color);
        v.Visit("m_Gravity", m_Gravity);
    }

    void Play() {
        m_StartTime = Time().Time();
        m_Origin = Node().WorldPosition();
        ++m_PlayCount;
        ++m_Seed;
    }
    void Stop() { m_StartTime = -1e9f; }
    bool IsPlaying() const { return m_PlayCount > 0 && Age() >= 0 && Age() < m_Duration; }
    float Age() const { return Time().Time() - m_StartTime; }
    int PlayCount() const { return m_PlayCount; }
    Vec3 Origin() const { return m_Origin; }
    unsigned Seed() const { return m_Seed; }

private:
    float m_StartTime = -1e9f;
    Vec3 m_Origin;
    int m_PlayCount = 0;
    unsigned m_Seed = 0;
};

// A hit flash on a renderer: the view brightens to the flash colour and fades back.
class HighlightFx : public Component {
    BRIMFUL_COMPONENT(HighlightFx)
public:
    ColorRgba m_FlashColor{1, 1, 1, 1};
    float m_FlashDuration = 0.2f; // game seconds

    void Describe(FieldVisitor& v) override {
        v.Visit("m_FlashColor", m_FlashColor);
        v.Visit("m_FlashDuration", m_FlashDuration);
    }

    void HitFlash() {
        m_FlashTime = Time().Time();
        ++m_FlashCount;
    }
    // 1 at the moment of the flash, falling to 0 over its duration.
    float FlashAmount() const {
        if (m_FlashCount == 0 || m_FlashDuration <= 0) return 0;
        const float t = (Time().Time() - m_FlashTime) / m_FlashDuration;
        return t < 0 || t >= 1 ? 0.0f : 1.0f - t;
    }
    int FlashCount() const { return m_FlashCount; }

private:
    float m_FlashTime = 0;
    int m_FlashCount = 0;
};

} // namespace brimful
