#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace brimful {

class Ball;
class SceneNode;
class RenderMaterial;

// The single registry of the balls alive in the current level.
class BallsManager : public Component {
    BRIMFUL_COMPONENT(BallsManager)
public:
    static BallsManager* Instance;

    // Configured.
    RenderMaterial* m_BallMat = nullptr;
    std::vector<RenderMaterial*> m_RainbowsMat;
    bool m_IsRainbowColors = false;

    BallsManager();
    ~BallsManager() override;
    void Describe(FieldVisitor& v) override;

    bool AreBallsStatic() const;
    Ball* GetBallByTransform(const SceneNode& node) const;
    const std::vector<Ball*>& BallsSpawned() const { return m_BallsSpawned; }
    bool IsRainbowColors() const { return m_IsRainbowColors; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnBallSpawned(Ball& ball);
    void OnBallDespawned(SceneNode& node);
    void OnLevelLost();
    void OnLevelWon(int score, int stars);
    void OnLevelRestart();
    void OnDestroyBall(SceneNode& node);
    void OnCupCompleted();
    RenderMaterial* NextRainbowMaterial();
    void ClearSpawnedBalls();

    std::vector<Ball*> m_BallsSpawned;
    // Node-to-ball map: kept in a flat open-addressing table so inserting never allocates.
    struct Slot {
        const SceneNode* node = nullptr;
        Ball* ball = nullptr;
        bool tombstone = false;
    };
    std::vector<Slot> m_BallsSpawnedByTransform;
    RenderMaterial* m_LastMat = nullptr;
    RenderMaterial* m_TempMat = nullptr;
    Ball* m_TempBall = nullptr;
};

} // namespace brimful
