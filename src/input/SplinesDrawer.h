#pragma once

#include <cstddef>
#include <vector>

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class InputDetector;
class Prefab;
class SoundSource;
class SplineLine;

// Turns strokes into straight solid lines taken from the pool; keeps the current level's lines,
// at most kMaxLines of them, each within the playfield.
class SplinesDrawer : public Component {
    BRIMFUL_COMPONENT(SplinesDrawer)
public:
    // Lines on the field at once; drawing one more returns the oldest to the pool.
    static constexpr std::size_t kMaxLines = 32;
    // From this many lines on, the oldest is drawn faded: the player sees which one the next line takes.
    static constexpr std::size_t kFadeOldestFrom = kMaxLines - 4;
    static constexpr float kFadedAlpha = 0.35f;

    // Configured.
    Prefab* m_SplineLineTemplate = nullptr;
    SoundSource* m_DrawingAudioSource = nullptr;

    SplinesDrawer();
    void Describe(FieldVisitor& v) override;

    bool CanDrawSpline() const { return m_CanDrawSpline; }
    bool HasCreatedSpline() const { return m_HasCreatedSpline; }
    bool IsCannonShooting() const { return m_IsCannonShooting; }
    Vec3 FirstPoint() const { return m_FirstPoint; }
    Vec3 LastPoint() const { return m_LastPoint; }
    const std::vector<SplineLine*>& SpawnedSplineLines() const { return m_SpawnedSplineLines; }
    SplineLine* CurrentSplineLine() const { return m_CurrentSplineLine; }
    // The line the next one drawn will take away, drawn faded; null while there is room to spare.
    SplineLine* LineGoingNext() const { return m_LineGoingNext; }

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    void OnInputBegan(Vec3 touchPos);
    void OnInputContinued(Vec3 touchPos);
    void OnInputEnd(Vec3 touchPos);
    void OnUndoDrawing();
    void OnGoNextLevel();
    void OnLevelRestart();
    void OnLevelWon(int score, int stars);
    void OnLevelLost();
    void OnCannonShooterShooting();
    void OnCannonShooterStoppedShooting();
    void DespawnSplineLines();
    void MakeRoomForALine();
    void Despawn(SplineLine& line);
    void ShowLineGoingNext();
    Vec3 WorldPoint(Vec3 touchPos);

    InputDetector* m_InputDetector = nullptr;
    bool m_CanDrawSpline = true;
    bool m_HasCreatedSpline = false;
    bool m_IsCannonShooting = false;
    Vec3 m_FirstPoint;
    Vec3 m_LastPoint;
    std::vector<SplineLine*> m_SpawnedSplineLines;
    SplineLine* m_CurrentSplineLine = nullptr;
    SplineLine* m_LineGoingNext = nullptr;
};

} // namespace brimful
