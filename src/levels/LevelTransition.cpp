#include "levels/LevelTransition.h"

#include <algorithm>

#include "core/EventsManager.h"
#include "core/ReducedMotion.h"
#include "levels/Level.h"
#include "levels/MotionCurves.h"
#include "platform/render/DisplayPose.h"
#include "platform/time/GameTime.h"

namespace brimful {

void LevelTransition::Describe(FieldVisitor& v) {
    v.Field("m_SlideSeconds", m_SlideSeconds).Range(0.05f, 2.0f);
    v.Field("m_SlideDistance", m_SlideDistance).Range(0.0f, 50.0f);
    v.Field("m_CalmFadeSeconds", m_CalmFadeSeconds).Range(0.0f, 1.0f);
}

void LevelTransition::OnEnabled() {
    Listen(EventsManager::Instance->LevelChange(), &LevelTransition::OnLevelChange);
    Listen(EventsManager::Instance->InputBegan(), &LevelTransition::OnInputBegan);
}

void LevelTransition::OnDisabled() {
    Complete();
}

void LevelTransition::OnLevelChange(Level& level) {
    Complete(); // a level still entering is where it belongs before the next one comes
    // The first level appears with the game scene itself.
    if (++m_Switches == 1 || level.m_LevelObjectsParent == nullptr) return;
    m_Pose = &DisplayPose::On(*level.m_LevelObjectsParent);
    m_Calm = ReducedMotion::IsOn();
    m_Elapsed = 0;
    Apply();
}

void LevelTransition::OnInputBegan(Vec3 /*position*/) {
    Complete();
}

void LevelTransition::OnFrame() {
    if (m_Pose == nullptr) return;
    // Real time: the entrance keeps its length whatever the game's time scale.
    m_Elapsed += Time().UnscaledDeltaTime();
    Apply();
}

void LevelTransition::Apply() {
    const float seconds = m_Calm ? m_CalmFadeSeconds : m_SlideSeconds;
    const float t = seconds > 0 ? std::clamp(m_Elapsed / seconds, 0.0f, 1.0f) : 1.0f;
    if (t >= 1) {
        Complete();
        return;
    }
    if (m_Calm) {
        m_Pose->Set({}, 1, t);
        return;
    }
    const float p = MotionCurves::EaseOutCubic(t);
    m_Pose->Set({(1 - p) * m_SlideDistance, 0, 0}, 1, p);
}

void LevelTransition::Complete() {
    if (m_Pose == nullptr) return;
    m_Pose->Clear();
    m_Pose = nullptr;
}

} // namespace brimful
