#pragma once

#include <cstddef>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SingleInstance.h"

namespace brimful {

class Ball;
class SceneNode;
class RenderMaterial;

// The single registry of the balls alive in the current level.
class BallsManager : public Component {
    BRIMFUL_COMPONENT(BallsManager)
public:
    // The registry in use; made before the pieces that ask it (see SingleInstance).
    static SingleInstance<BallsManager> Instance;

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
    std::size_t BallsByTransformCount() const { return m_BallsSpawnedByTransform.Size(); }

protected:
    void OnCreated() override;
    void OnEnabled() override;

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

    // Node-to-ball map in a flat table made once: open addressing with linear probing. Removal
    // shifts the following entries back instead of leaving tombstones, so a long run of spawns
    // and despawns never degrades lookups and the table never needs rebuilding.
    class NodeTable {
    public:
        explicit NodeTable(std::size_t slots);
        Ball* Find(const SceneNode& node) const;
        void Insert(const SceneNode& node, Ball& ball);
        void Erase(const SceneNode& node);
        void Clear();
        std::size_t Size() const { return m_Size; }

    private:
        struct Slot {
            const SceneNode* node = nullptr;
            Ball* ball = nullptr;
        };
        std::size_t Home(const SceneNode* node) const;
        std::size_t IndexOf(const SceneNode* node) const; // the slot holding node, or the table's size
        void Grow();

        std::vector<Slot> m_Slots;
        std::size_t m_Mask = 0;
        std::size_t m_Size = 0;
    };

    std::vector<Ball*> m_BallsSpawned;
    NodeTable m_BallsSpawnedByTransform;
    RenderMaterial* m_LastMat = nullptr;
    RenderMaterial* m_TempMat = nullptr;
    Ball* m_TempBall = nullptr;
};

} // namespace brimful
