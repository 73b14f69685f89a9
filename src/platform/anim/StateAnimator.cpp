/*
 * Moves nodes between named poses. OnCreated turns the JSON filled in through Describe into
 * states, whose keys point at nodes, and transitions, which tie a trigger to a state name.
 * Entering a state, by trigger or as the default, records where its nodes stand; each Step then
 * blends from that record to the state's keys. The record and the keys are matched by index, so
 * Enter has to run before ApplyPose.
 */
#include "platform/anim/StateAnimator.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/scene/SceneNode.h"

namespace brimful {

namespace {
Vec3 Lerp(Vec3 from, Vec3 to, float w) {
    return from + (to - from) * w;
}
} // namespace

namespace {
// Whether a states description has one of this name.
bool NamesState(const nlohmann::json& states, const std::string& name) {
    if (!states.is_array()) return false;
    // Reading the name as JSON rather than as a string lets a missing or non-string name compare
    // unequal instead of throwing.
    for (const auto& s : states)
        if (s.is_object() && s.value("name", nlohmann::json()) == name) return true;
    return false;
}

bool EveryTransitionLeadsToAState(const nlohmann::json& transitions, const nlohmann::json& states) {
    if (!transitions.is_array()) return true;
    // The order of the tests matters: each member is known to exist and to be a string before it
    // is read, as [] on a const object must not be given a missing key.
    for (const auto& t : transitions)
        if (!t.is_object() || !t.contains("trigger") || !t["trigger"].is_string() || !t.contains("to") ||
            !t["to"].is_string() || !NamesState(states, t["to"].get<std::string>()))
            return false;
    return true;
}

// Whether every key of every state names a node below the animator's ("." or left out: its own).
bool EveryKeyNamesANode(const nlohmann::json& states, const SceneNode& node) {
    if (!states.is_array()) return true;
    for (const auto& s : states) {
        // States without a keys array pass, since OnCreated gives them no keys either.
        if (!s.is_object() || !s.contains("keys") || !s["keys"].is_array()) continue;
        for (const auto& k : s["keys"]) {
            if (!k.is_object() || !k.contains("node")) continue;
            const nlohmann::json& path = k["node"];
            if (!path.is_string()) return false;
            const std::string p = path.get<std::string>();
            if (p != "." && !p.empty() && node.FindPath(p) == nullptr) return false;
        }
    }
    return true;
}
} // namespace

void StateAnimator::Describe(FieldVisitor& v) {
    v.Visit("m_DefaultState", m_DefaultState);
    v.VisitJson("m_States", *m_StatesConfig);
    v.VisitJson("m_Transitions", *m_TransitionsConfig);
    // These checks read the three fields above, so they come after the visits. An empty default
    // name is allowed: the animator then stays without a state until a trigger enters one.
    v.Require("m_DefaultState", m_DefaultState.empty() || NamesState(*m_StatesConfig, m_DefaultState),
              "the name of a state in m_States");
    v.Require("m_States", EveryKeyNamesANode(*m_StatesConfig, Node()),
              "states whose keys name nodes below the animator (\"node\": path)");
    v.Require("m_Transitions", EveryTransitionLeadsToAState(*m_TransitionsConfig, *m_StatesConfig),
              "transitions [{\"trigger\": name, \"to\": the name of a state in m_States}]");
}

// Both start as JSON null, which is not an array, so leaving them out of content passes the checks
// and adds nothing.
StateAnimator::StateAnimator()
    : m_StatesConfig(std::make_unique<nlohmann::json>()),
      m_TransitionsConfig(std::make_unique<nlohmann::json>()) {}

StateAnimator::~StateAnimator() = default;

namespace {
// Takes the array whole or not at all: fewer than two elements, or one that is not a number, gives
// the fallback. Two elements keep the fallback's z, so [3, 4] on a node at z 5 reads as (3, 4, 5).
Vec3 ReadVec3(const nlohmann::json& j, const char* key, Vec3 fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < 2) return fallback;
    for (const auto& c : *it)
        if (!c.is_number()) return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>(),
            it->size() > 2 ? (*it)[2].get<float>() : fallback.z};
}
} // namespace

void StateAnimator::OnCreated() {
    // Content describes states as [{"name", "blend", "loop", "keys": [{"node": path below this node,
    // "position", "rotation", "scale"}]}] and transitions as [{"trigger", "to"}].
    const nlohmann::json& states = *m_StatesConfig;
    if (states.is_array())
        for (const auto& s : states) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
            State state;
            state.name = s["name"].get<std::string>();
            if (s.contains("blend") && s["blend"].is_number()) state.blendSeconds = s["blend"].get<float>();
            if (s.contains("loop") && s["loop"].is_boolean()) state.loop = s["loop"].get<bool>();
            if (s.contains("keys") && s["keys"].is_array())
                for (const auto& k : s["keys"]) {
                    if (!k.is_object()) continue;
                    const std::string path = k.value("node", std::string("."));
                    SceneNode* node = path == "." || path.empty() ? &Node() : Node().FindPath(path);
                    if (node == nullptr) continue;
                    Key key;
                    key.node = node;
                    // Parts left out of a key take the node's pose at creation, so entering the
                    // state brings that pose back rather than leaving the part wherever it is by
                    // then.
                    key.localPosition = ReadVec3(k, "position", node->LocalPosition());
                    key.localEuler = ReadVec3(k, "rotation", node->LocalEuler());
                    key.localScale = ReadVec3(k, "scale", node->LocalScale());
                    state.keys.push_back(key);
                }
            AddState(std::move(state));
        }
    const nlohmann::json& transitions = *m_TransitionsConfig;
    if (transitions.is_array())
        for (const auto& t : transitions)
            if (t.is_object() && t.contains("trigger") && t["trigger"].is_string() && t.contains("to") &&
                t["to"].is_string())
                AddTransition(t["trigger"].get<std::string>(), t["to"].get<std::string>());
}

// States are only appended, so the index in m_Current stays valid, but references into m_States
// may not survive the call.
void StateAnimator::AddState(State state) {
    m_States.push_back(std::move(state));
}

void StateAnimator::AddTransition(std::string trigger, std::string toState) {
    m_Transitions.push_back({std::move(trigger), std::move(toState)});
}

// Step reads this name only while no state has been entered; a later change does not move the
// animator.
void StateAnimator::SetDefaultState(std::string_view state) {
    m_DefaultState = state;
}

// Takes the first transition with this trigger, whatever the current state, and looks no further
// even if its target is not found. Firing before the first Step skips the default state. Firing
// for the current state restarts its blend from the present pose.
void StateAnimator::SetTrigger(std::string_view trigger) {
    m_FiredTriggers.emplace_back(trigger);
    for (const Transition& transition : m_Transitions) {
        if (transition.trigger != trigger) continue;
        const int state = FindState(transition.toState);
        if (state >= 0) Enter(state);
        return;
    }
}

const std::string& StateAnimator::CurrentState() const {
    static const std::string kNone;
    return m_Current >= 0 ? m_States[static_cast<std::size_t>(m_Current)].name : kNone;
}

void StateAnimator::Step(float dt) {
    if (!Enabled() || IsDestroyed()) return;
    // Until a state is entered, each Step looks for the default again, so it may be added late.
    if (m_Current < 0) {
        const int state = FindState(m_DefaultState);
        if (state < 0) return;
        Enter(state);
        // The default state is where the animator starts, not somewhere it blends to.
        m_StateTime = m_States[static_cast<std::size_t>(state)].blendSeconds;
        ApplyPose(1);
        return;
    }
    if (dt > 0) m_StateTime += dt;
    const State& state = m_States[static_cast<std::size_t>(m_Current)];
    // Without a blend time there is nothing to divide by: the pose applies at once, and a looping
    // state holds it too.
    if (state.blendSeconds <= 0) {
        ApplyPose(1);
        return;
    }
    // Within a hair of an end counts as there, so float frame lengths land exactly on the pose.
    constexpr double kEpsilon = 1e-5;
    const double phase = m_StateTime / state.blendSeconds;
    double weight = phase;
    // A loop runs to the pose and back, one blend time each way. With a blend of 0.5 s, 0.8 s in
    // gives phase 1.6 and so weight 0.4, on the way back.
    if (state.loop) {
        weight = std::fmod(phase, 2.0);
        if (weight > 1) weight = 2 - weight;
    }
    // Without a loop the phase keeps growing past 1, so this also holds the finished pose, which
    // is written again at each Step.
    if (weight >= 1 - kEpsilon) weight = 1;
    if (weight <= kEpsilon) weight = 0;
    ApplyPose(static_cast<float>(weight));
}

// The first of several states with the same name wins, and an empty name finds none.
int StateAnimator::FindState(std::string_view name) const {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < m_States.size(); ++i)
        if (m_States[i].name == name) return static_cast<int>(i);
    return -1;
}

// Expects a valid index into m_States. Recording the nodes as they stand now means a state entered
// in the middle of a blend carries on from the in-between pose without a jump.
void StateAnimator::Enter(int state) {
    m_Current = state;
    m_StateTime = 0;
    const State& entered = m_States[static_cast<std::size_t>(state)];
    m_From.resize(entered.keys.size());
    for (std::size_t i = 0; i < entered.keys.size(); ++i) {
        Key& from = m_From[i];
        from.node = entered.keys[i].node;
        if (from.node == nullptr) continue;
        from.localPosition = from.node->LocalPosition();
        from.localEuler = from.node->LocalEuler();
        from.localScale = from.node->LocalScale();
    }
}

void StateAnimator::ApplyPose(float weight) {
    const State& state = m_States[static_cast<std::size_t>(m_Current)];
    for (std::size_t i = 0; i < state.keys.size() && i < m_From.size(); ++i) {
        const Key& to = state.keys[i];
        const Key& from = m_From[i];
        if (to.node == nullptr) continue;
        if (weight >= 1) {
            // Land exactly on the state's pose.
            to.node->SetLocalPosition(to.localPosition);
            to.node->SetLocalEuler(to.localEuler);
            to.node->SetLocalScale(to.localScale);
            continue;
        }
        to.node->SetLocalPosition(Lerp(from.localPosition, to.localPosition, weight));
        // Angles blend as plain numbers, not along the shorter turn: from 350 to 10 degrees, the
        // halfway point is 180.
        to.node->SetLocalEuler(Lerp(from.localEuler, to.localEuler, weight));
        to.node->SetLocalScale(Lerp(from.localScale, to.localScale, weight));
    }
}

} // namespace brimful
