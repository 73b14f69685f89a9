#pragma once

#include <vector>

#include "platform/scene/Component.h"

namespace brimful {

class HitFeedback;
class SceneNode;
class Shape2D;

// The mouth of a portal: a ball that comes into its trigger area leaves from its exit (m_Exit) at
// the speed it came in (at least m_LeastExitSpeed), along the exit's up, m_ExitGap beyond the
// exit's centre. A portal carries each ball once while that ball lives, so two portals that lead
// into each other cannot trade a ball for ever.
class Portal : public Component {
    BRIMFUL_COMPONENT(Portal)
public:
    static constexpr float kMostExitGap = 3.0f;
    static constexpr float kMostExitSpeed = 30.0f;

    // Configured.
    SceneNode* m_Exit = nullptr;   // where balls come out; its up is the way they leave
    float m_ExitGap = 0.5f;        // world units from the exit's centre along its up
    float m_LeastExitSpeed = 1.0f; // a ball that crept in still leaves the exit
    HitFeedback* m_EnterFeedback = nullptr;
    HitFeedback* m_ExitFeedback = nullptr;

    Portal();
    void Describe(FieldVisitor& v) override;

    // Forgets every ball carried, so each can travel again.
    void LevelReset();
    const std::vector<SceneNode*>& Carried() const { return m_Carried; }

protected:
    void OnEnabled() override;
    void OnTriggerBegan(Shape2D& other) override;

private:
    void OnBallDespawned(SceneNode& node);

    std::vector<SceneNode*> m_Carried;
};

} // namespace brimful
