#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class SceneNode;

// An animation state machine driven by named triggers. Each state poses nodes (local position,
// scale, rotation) over time; a trigger moves to the state it names. Disabled, it stops posing;
// it can also be stepped by hand by a time delta.
class StateAnimator : public Component {
    BRIMFUL_COMPONENT(StateAnimator)
public:
    struct Key {
        SceneNode* node = nullptr;
        Vec3 localPosition;
        Vec3 localEuler;
        Vec3 localScale{1, 1, 1};
    };
    struct State {
        std::string name;
        std::vector<Key> keys; // the pose reached at the end of the state's blend
        float blendSeconds = 0.25f;
        bool loop = false; // loops swing between the previous pose and this one
    };
    struct Transition {
        std::string trigger;
        std::string toState;
    };

    // The state entered, without a blend, on the first step when no trigger has chosen one.
    std::string m_DefaultState;

    StateAnimator();
    ~StateAnimator() override;
    void Describe(FieldVisitor& v) override;

    void AddState(State state);
    void AddTransition(std::string trigger, std::string toState);
    void SetDefaultState(std::string_view state);
    void SetTrigger(std::string_view trigger);
    const std::string& CurrentState() const;
    const std::vector<std::string>& FiredTriggers() const { return m_FiredTriggers; }
    // Advances the current state by dt seconds and applies the pose.
    void Step(float dt);

protected:
    void OnCreated() override;
    void OnFrame() override { Step(Time().DeltaTime()); }
    bool RunsPerFrame() const override { return true; }

private:
    int FindState(std::string_view name) const;
    void Enter(int state);
    void ApplyPose(float weight);

    std::unique_ptr<nlohmann::json> m_StatesConfig; // as configured; read when created
    std::unique_ptr<nlohmann::json> m_TransitionsConfig;
    std::vector<State> m_States;
    std::vector<Transition> m_Transitions;
    std::vector<std::string> m_FiredTriggers;
    int m_Current = -1;
    double m_StateTime = 0;  // double so that many small steps add up to the blend length
    std::vector<Key> m_From; // each key's node pose when the current state was entered
};

} // namespace brimful
