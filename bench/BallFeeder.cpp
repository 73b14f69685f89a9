#include "BallFeeder.h"

#include <algorithm>

#include "cannons/Ball.h"
#include "cannons/BallsManager.h"
#include "platform/Engine.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"

namespace brimful {

void BallFeeder::Describe(FieldVisitor& v) {
    v.Visit("m_BallTemplate", m_BallTemplate);
    v.Visit("m_Balls", m_Balls);
    v.Visit("m_MaxPerFrame", m_MaxPerFrame);
    v.Visit("m_AreaMin", m_AreaMin);
    v.Visit("m_AreaMax", m_AreaMax);
}

void BallFeeder::OnFirstActivated() {
    StartRoutine(RoutineRunner::Body::Bind(this, &BallFeeder::FeedRoutine));
}

Wait BallFeeder::FeedRoutine(int& step) {
    if (step == 1) {
        // A fresh routine goes to the end of the list, behind the despawns that are due this frame,
        // so the count is whole again when the frame ends.
        StartRoutine(RoutineRunner::Body::Bind(this, &BallFeeder::FeedRoutine));
        return Wait::Done();
    }
    TopUp();
    step = 1;
    return Wait::Frames(1);
}

void BallFeeder::TopUp() {
    const BallsManager* registry = BallsManager::Instance;
    if (registry == nullptr) return;
    const int live = static_cast<int>(registry->BallsSpawned().size());
    const int missing = std::min(m_Balls - live, m_MaxPerFrame);
    ObjectPool& pool = GetScene().Get<ObjectPool>();
    Random& random = GetEngine().GetRandom();
    for (int i = 0; i < missing; ++i) {
        const Vec3 at{random.Range(m_AreaMin.x, m_AreaMax.x), random.Range(m_AreaMin.y, m_AreaMax.y), 0};
        pool.Spawn<Ball>(*m_BallTemplate, at)->ActivatePhysics();
        ++m_Dropped;
    }
}

} // namespace brimful
