#include "input/SplinesDrawer.h"

#include "core/EventsManager.h"
#include "input/InputDetector.h"
#include "input/SplineLine.h"
#include "platform/audio/SoundSource.h"
#include "platform/render/Camera.h"
#include "platform/render/DisplayPose.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/Scene.h"

namespace brimful {

namespace {
constexpr float kStrokeThreshold = 0.6f; // world units a stroke travels before it becomes a line
} // namespace

SplinesDrawer::SplinesDrawer() {
    m_SpawnedSplineLines.reserve(kMaxLines);
}

void SplinesDrawer::Describe(FieldVisitor& v) {
    v.Visit("m_SplineLineTemplate", m_SplineLineTemplate);
    v.Ref("m_DrawingAudioSource", m_DrawingAudioSource);
}

void SplinesDrawer::OnCreated() {
    m_CanDrawSpline = true;
    m_SpawnedSplineLines.clear();
    m_InputDetector = GetScene().FindComponent<InputDetector>();
}

void SplinesDrawer::OnEnabled() {
    EventsManager& bus = *EventsManager::Instance;
    Listen(bus.InputBegan(), &SplinesDrawer::OnInputBegan);
    Listen(bus.InputContinued(), &SplinesDrawer::OnInputContinued);
    Listen(bus.InputEnd(), &SplinesDrawer::OnInputEnd);
    Listen(bus.LevelRestart(), &SplinesDrawer::OnLevelRestart);
    Listen(bus.GoNextLevel(), &SplinesDrawer::OnGoNextLevel);
    Listen(bus.LevelLost(), &SplinesDrawer::OnLevelLost);
    Listen(bus.LevelWon(), &SplinesDrawer::OnLevelWon);
    Listen(bus.UndoDrawing(), &SplinesDrawer::OnUndoDrawing);
    Listen(bus.CannonShooterShooting(), &SplinesDrawer::OnCannonShooterShooting);
    Listen(bus.CannonShooterStoppedShooting(), &SplinesDrawer::OnCannonShooterStoppedShooting);
}

Vec3 SplinesDrawer::WorldPoint(Vec3 touchPos) {
    // A stroke only reaches as far as the playfield the camera shows: a touch far off it (or a
    // garbled position) must not hand the physics an edge it cannot take.
    const Camera& camera = GetScene().Get<Camera>();
    const Vec3 world = camera.ScreenToWorld({touchPos.x, touchPos.y, 0});
    const Vec2 held = camera.ClampToView(world.XY());
    return {held.x, held.y, world.z};
}

void SplinesDrawer::OnInputBegan(Vec3 touchPos) {
    if (!m_CanDrawSpline) return;
    m_IsCannonShooting = false;
    m_FirstPoint = WorldPoint(touchPos);
}

void SplinesDrawer::OnInputContinued(Vec3 touchPos) {
    if (!m_CanDrawSpline) return;
    m_LastPoint = WorldPoint(touchPos);
    if (Vec3::Distance(m_FirstPoint, m_LastPoint) < kStrokeThreshold || m_IsCannonShooting) return;
    if (!m_HasCreatedSpline) {
        // Over the interface the next move of the stroke tries again.
        if (m_InputDetector != nullptr && m_InputDetector->IsPointerOverUIObject(touchPos.XY())) return;
        MakeRoomForALine();
        m_CurrentSplineLine = GetScene().Get<ObjectPool>().Spawn<SplineLine>(*m_SplineLineTemplate);
        m_SpawnedSplineLines.push_back(m_CurrentSplineLine);
        ShowLineGoingNext();
        m_LastPoint = {m_FirstPoint.x, m_FirstPoint.y, 0};
        m_CurrentSplineLine->SetFirstPoint(m_LastPoint);
        m_DrawingAudioSource->Play();
        m_HasCreatedSpline = true;
        return;
    }
    const Vec3 world = WorldPoint(touchPos);
    m_CurrentSplineLine->SetLastPoint({world.x, world.y, 0});
}

void SplinesDrawer::OnInputEnd(Vec3 touchPos) {
    if (!m_CanDrawSpline || !m_HasCreatedSpline) return;
    const Vec3 world = WorldPoint(touchPos);
    m_LastPoint = {world.x, world.y, 0};
    m_HasCreatedSpline = false;
    m_DrawingAudioSource->Stop();
    const bool cancelled = m_InputDetector != nullptr && m_InputDetector->IsEndingCancelledTouch();
    if (cancelled && Vec2::Distance(m_FirstPoint.XY(), m_LastPoint.XY()) < kStrokeThreshold) {
        // A stroke the platform took away before it got anywhere leaves nothing behind.
        Despawn(*m_CurrentSplineLine);
        if (!m_SpawnedSplineLines.empty() && m_SpawnedSplineLines.back() == m_CurrentSplineLine)
            m_SpawnedSplineLines.pop_back(); // unless an undo during the stroke took it already
        m_CurrentSplineLine = nullptr;
        ShowLineGoingNext();
        return;
    }
    m_CurrentSplineLine->SetLastPoint(m_LastPoint);
    m_CurrentSplineLine->EndDrawingThisSpline();
    EventsManager::Instance->OnLineDrawed();
}

void SplinesDrawer::MakeRoomForALine() {
    if (m_SpawnedSplineLines.size() < kMaxLines) return;
    // The oldest line gives way, so the lines on the field never outgrow a frame's budget.
    Despawn(*m_SpawnedSplineLines.front());
    m_SpawnedSplineLines.erase(m_SpawnedSplineLines.begin());
}

// A line goes back to the pool at full strength: its next stroke must not come out faded.
void SplinesDrawer::Despawn(SplineLine& line) {
    if (&line == m_LineGoingNext) {
        DisplayPose::On(line.Node()).m_Alpha = 1;
        m_LineGoingNext = nullptr;
    }
    GetScene().Get<ObjectPool>().Despawn(line.Node());
}

void SplinesDrawer::ShowLineGoingNext() {
    SplineLine* next =
        m_SpawnedSplineLines.size() >= kFadeOldestFrom ? m_SpawnedSplineLines.front() : nullptr;
    if (next == m_LineGoingNext) return;
    if (m_LineGoingNext != nullptr) DisplayPose::On(m_LineGoingNext->Node()).m_Alpha = 1;
    if (next != nullptr) DisplayPose::On(next->Node()).m_Alpha = kFadedAlpha;
    m_LineGoingNext = next;
}

void SplinesDrawer::OnUndoDrawing() {
    if (m_SpawnedSplineLines.empty()) return;
    Despawn(*m_SpawnedSplineLines.back());
    m_SpawnedSplineLines.pop_back();
    ShowLineGoingNext();
}

void SplinesDrawer::DespawnSplineLines() {
    for (SplineLine* line : m_SpawnedSplineLines) Despawn(*line);
    m_SpawnedSplineLines.clear();
    // A stroke cut short by the level's end must not go on pulling a line that is back in the pool.
    if (m_HasCreatedSpline) {
        m_HasCreatedSpline = false;
        m_DrawingAudioSource->Stop();
    }
}

void SplinesDrawer::OnGoNextLevel() {
    DespawnSplineLines();
    m_CanDrawSpline = true;
}

void SplinesDrawer::OnLevelRestart() {
    DespawnSplineLines();
    m_CanDrawSpline = true;
}

void SplinesDrawer::OnLevelWon(int, int) {
    m_CanDrawSpline = false;
    m_DrawingAudioSource->Stop();
}

void SplinesDrawer::OnLevelLost() {
    m_CanDrawSpline = false;
    m_DrawingAudioSource->Stop();
}

void SplinesDrawer::OnCannonShooterShooting() {
    m_IsCannonShooting = true;
}

void SplinesDrawer::OnCannonShooterStoppedShooting() {
    if (!m_CanDrawSpline || !m_IsCannonShooting) return;
    // A press that slid away stopped the cannons: the stroke starts again where the finger is.
    // (After a lift the next touch sets its own start.)
    m_IsCannonShooting = false;
    m_FirstPoint = m_LastPoint;
}

} // namespace brimful
