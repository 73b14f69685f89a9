#pragma once

#include <vector>

#include "platform/TextBuffer.h"
#include "platform/scene/Component.h"

namespace brimful {

class SceneNode;
class TextLabel;
class ParticleEffect;
class AudioPlayer;
class UiImage;
class Shape2D;

// The goal of a level: counts the balls that fall in, completes at its target and fills a
// three-star gauge from then on.
class Cup : public Component {
    BRIMFUL_COMPONENT(Cup)
public:
    // More balls than any level could pour into one cup.
    static constexpr int kMostBalls = 100000;

    // Configured.
    int m_BallsToWin = 10;
    TextLabel* m_BallsInCupText = nullptr;
    ParticleEffect* m_BallsInCupParticle = nullptr;
    ParticleEffect* m_CupCompletedParticle = nullptr;
    AudioPlayer* m_BallInCupAudioPlayer = nullptr;
    SceneNode* m_3StarsParent = nullptr;
    UiImage* m_3StarsFillImage = nullptr;
    std::vector<SceneNode*> m_StarsParticlesGO;
    std::vector<ParticleEffect*> m_StarsExplosions;
    // Total ball count at which the gauge is full, counted from zero rather than from
    // m_BallsToWin: 50 with a target of 10 takes 40 further balls.
    int m_3StarsScore = 50;

    void Describe(FieldVisitor& v) override;

    bool IsCompleted() const { return m_IsCompleted; }
    int BallsInBasket() const { return m_BallsInBasket; }
    int BallsToWin() const { return m_BallsToWin; }
    int StarsGained() const { return m_StarsGained; }

    void LevelReset();

protected:
    void OnFirstActivated() override;
    void OnTriggerBegan(Shape2D& other) override;

private:
    void ResetCup();
    void SetBallsInCupText();
    void BallOnCup();
    void SetStars();

    int m_StarsGained = 0;
    bool m_IsCompleted = false;
    TextBuffer m_TextBuffer;
    // Keeps rising after completion, since the star gauge is worked out from it.
    int m_BallsInBasket = 0;
};

} // namespace brimful
