#pragma once

#include <vector>

#include "platform/TextBuffer.h"
#include "platform/Vec.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"

namespace brimful {

class Ball;
class Prefab;
class SceneNode;
class Shape2D;
class TextLabel;
class AudioPlayer;
class SpriteView;
class TweenSequence;

// A gate that clones every live ball passing into it, once per ball while that ball lives.
class Multiplier : public Component {
    BRIMFUL_COMPONENT(Multiplier)
public:
    static constexpr float kPanelAlpha = 200.0f / 255.0f;
    static constexpr float kSpawnSpread = 0.1f;

    // Configured.
    bool m_IsHidden = false;
    Vec3 m_MultiplierSize{1, 1, 1}; // x is the width, z the height
    int m_Value = 1;
    std::vector<ColorRgba> m_Colors;
    Prefab* m_BallTemplate = nullptr;
    TextLabel* m_TextValue = nullptr;
    AudioPlayer* m_MultiplyAudioPlayer = nullptr;
    SpriteView* m_Sprite = nullptr;
    // Raised once per entering ball after all its clones exist.
    CallbackList AllBallSpawned;

    Multiplier();
    void Describe(FieldVisitor& v) override;

    void SetMultiplier(bool isHidden);
    void SetMultiplierHidden();
    void SetMultiplierSize();
    void CreateSequence();
    void LevelReset();
    void RevealeMultiplier();
    void OnAllBallSpawned();

    bool HasBeenRevealed() const { return m_HasBeenRevelead; }
    const std::vector<SceneNode*>& TransformToAvoid() const { return m_TransformToAvoid; }

protected:
    void OnFirstActivated() override;
    void OnEnabled() override;
    void OnTriggerBegan(Shape2D& other) override;

private:
    void SpawnNewBall(Shape2D& ball);
    void OnBallDespawned(SceneNode& node);
    bool IsAvoided(const SceneNode& node) const;

    std::vector<SceneNode*> m_TransformToAvoid;
    TextBuffer m_TextBuffer;
    Ball* m_TempBall = nullptr;
    TweenSequence* m_MultiplySequence = nullptr;
    bool m_HasBeenRevelead = false;
};

} // namespace brimful
