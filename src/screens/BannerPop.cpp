/*
 * Pops a node into view: Show restarts the clock, OnFrame advances it until progress reaches 1,
 * and Apply turns progress into scale.
 */
#include "screens/BannerPop.h"

#include <algorithm>
#include <cmath>

#include "core/ReducedMotion.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/GameTime.h"

namespace brimful {

void BannerPop::Describe(FieldVisitor& v) {
    v.Field("m_Seconds", m_Seconds).Range(0.05f, 3.0f, "seconds");
}

void BannerPop::Show() {
    Node().SetActive(true);
    m_Elapsed = 0;
    m_Popping = !ReducedMotion::IsOn();
    Apply(m_Popping ? 0.0f : 1.0f);
}

void BannerPop::Hide() {
    m_Popping = false;
    Apply(1);
    Node().SetActive(false);
}

void BannerPop::OnFrame() {
    if (!m_Popping) return;
    m_Elapsed += Time().UnscaledDeltaTime();
    const float t = std::min(m_Elapsed / m_Seconds, 1.0f);
    Apply(t);
    if (t >= 1) m_Popping = false;
}

// From half its size past its own by a fifth, then back: a damped spring.
void BannerPop::Apply(float t) {
    // Starts at 0.5, peaks near 1.10 around t = 0.37 and is about 0.99 just before t = 1, where it
    // is pinned to exactly 1.
    const float scale = t >= 1 ? 1.0f : 1.0f - 0.5f * std::cos(t * 7.0f) * std::exp(-4.0f * t);
    Node().SetLocalScale({scale, scale, 1});
}

} // namespace brimful
