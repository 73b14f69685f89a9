/*
 * Drives a scene's nodes and components from start to teardown. RunCreated, RunEnabled and
 * RunDisabled turn activation changes into component calls and keep the call lists in step with
 * them. Frame works through those lists in a fixed order: fixed steps, first activations, frame
 * calls, routines, late updates, garbage. Destroying during play has two stages: components hear
 * of it first, and CollectGarbage frees the memory at the end of the frame, because component code
 * may be running while the lists are walked.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/Engine.h"

namespace brimful {

namespace {
constexpr int kMaxFixedStepsPerFrame = 8;
constexpr float kStepEpsilon = 1e-6f;
} // namespace

Scene::Scene(Engine& engine, std::string name) : m_Engine(engine), m_Name(std::move(name)) {
    m_FrameCalls.reserve(1024);
    m_PendingStarts.reserve(1024);
}

Scene::~Scene() {
    m_TearingDown = true;
    // Components hear their disabled and destroyed calls newest first, so the ones every other
    // component relies on (made first) go last.
    for (auto it = m_CreatedOrder.rbegin(); it != m_CreatedOrder.rend(); ++it) RunDisabled(**it);
    for (auto it = m_CreatedOrder.rbegin(); it != m_CreatedOrder.rend(); ++it) {
        Component& c = **it;
        if (c.m_Destroyed) continue;
        c.m_Destroyed = true;
        c.OnDestroyed();
        c.m_UntilDestroyed.Release();
    }
    m_Roots.clear();
    m_Nodes.clear();
    m_Systems.clear();
}

const GameTime& Scene::Time() const {
    return m_Engine.Time();
}

SceneNode& Scene::CreateNode(std::string name, SceneNode* parent) {
    m_Nodes.push_back(std::make_unique<SceneNode>(*this, std::move(name)));
    SceneNode& node = *m_Nodes.back();
    node.m_Parent = parent;
    (parent ? parent->m_Children : m_Roots).push_back(&node);
    // A new node has no components or children to tell, so the flag is set directly instead of
    // through RefreshActive.
    if (m_Started && (parent == nullptr || parent->m_ActiveInHierarchy)) {
        node.m_ActiveInHierarchy = true;
        ++node.m_Generation;
    }
    return node;
}

void Scene::DestroyNode(SceneNode& node) {
    node.SetActive(false);
    if (std::find(m_NodesToDestroy.begin(), m_NodesToDestroy.end(), &node) == m_NodesToDestroy.end())
        m_NodesToDestroy.push_back(&node);
}

// Root names may repeat: when the rest of the path fails under one match, the search goes on with
// the next root of that name.
SceneNode* Scene::FindPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneNode* root : m_Roots) {
        if (root->Name() != first) continue;
        if (slash == std::string_view::npos) return root;
        if (SceneNode* found = root->FindPath(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Scene::Start() {
    if (m_Started) return;
    m_Started = true;
    // Must follow m_Started = true, since RefreshActive returns at once without it. Indexed
    // because a created call may add roots and reallocate the vector.
    for (std::size_t i = 0; i < m_Roots.size(); ++i) m_Roots[i]->RefreshActive(true);
}

void Scene::RunCreated(Component& c) {
    if (c.m_Created) return;
    c.m_Created = true;
    m_CreatedOrder.push_back(&c);
    c.OnCreated();
}

void Scene::RunEnabled(Component& c) {
    if (c.m_Listening || c.m_Destroyed) return;
    c.m_Listening = true;
    c.OnEnabled();
    // The enabled call may have switched the component off again; it must then stay out of both
    // lists.
    if (!c.m_Listening) return;
    if (c.RunsPerFrame()) m_FrameCalls.push_back(&c);
    if (!c.m_Started) m_PendingStarts.push_back(&c);
}

void Scene::RunDisabled(Component& c) {
    if (!c.m_Listening) return;
    c.m_Listening = false;
    if (c.RunsPerFrame()) {
        auto it = std::find(m_FrameCalls.begin(), m_FrameCalls.end(), &c);
        // The slot is emptied, not erased, because RunFrameCalls may be walking the list by index
        // and an erase would shift later components.
        if (it != m_FrameCalls.end()) {
            *it = nullptr;
            m_FrameCallsDirty = true;
        }
    }
    c.OnDisabled();
    c.m_WhileEnabled.Release();
}

// Call once per component: a second call would repeat OnDestroyed. The object stays allocated
// until RemoveDestroyed, and a component that was never created hears no destroyed call.
void Scene::DestroyComponent(Component& c) {
    RunDisabled(c);
    m_Routines.StopAll(&c);
    c.m_Destroyed = true;
    if (c.m_Created) c.OnDestroyed();
    c.m_UntilDestroyed.Release();
    std::replace(m_PendingStarts.begin(), m_PendingStarts.end(), &c, static_cast<Component*>(nullptr));
    m_CreatedOrder.erase(std::remove(m_CreatedOrder.begin(), m_CreatedOrder.end(), &c), m_CreatedOrder.end());
    m_HasDestroyed = true;
}

void Scene::RunPendingStarts() {
    // The size is read again each turn, so components enabled by a first activation get theirs in
    // the same pass. Inactive ones are dropped and queued again by RunEnabled.
    for (std::size_t i = 0; i < m_PendingStarts.size(); ++i) {
        Component* c = m_PendingStarts[i];
        if (c == nullptr || c->m_Started || !c->IsActiveAndEnabled()) continue;
        c->m_Started = true;
        c->OnFirstActivated();
    }
    m_PendingStarts.clear();
}

void Scene::RunFrameCalls() {
    // The count is taken once, so components enabled during the pass get their first frame call in
    // the next frame.
    const std::size_t count = m_FrameCalls.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = m_FrameCalls[i]) c->OnFrame();
    if (m_FrameCallsDirty) {
        m_FrameCalls.erase(std::remove(m_FrameCalls.begin(), m_FrameCalls.end(), nullptr),
                           m_FrameCalls.end());
        m_FrameCallsDirty = false;
    }
}

void Scene::Frame() {
    if (!m_Started) Start();
    const GameTime& time = Time();
    const float step = time.FixedDeltaTime();
    m_FixedAccumulator += time.DeltaTime();
    int steps = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. The epsilon
    // lets a sum just short of a step, through rounding, count as whole.
    while (m_FixedAccumulator + kStepEpsilon >= step && steps < kMaxFixedStepsPerFrame) {
        for (std::size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i].second->FixedStep(step);
        m_FixedAccumulator -= step;
        ++steps;
    }
    // After a long frame the backlog is dropped: 0.5 at a step of 0.02 runs 8 steps, and the
    // remaining 0.34 is cut to 0.02.
    if (m_FixedAccumulator > step) m_FixedAccumulator = step;
    if (m_FixedAccumulator < 0) m_FixedAccumulator = 0;

    RunPendingStarts();
    RunFrameCalls();
    m_Routines.Update(time);
    for (std::size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i].second->LateUpdate(time);
    CollectGarbage();
}

void Scene::DispatchTriggerBegan(SceneNode& node, Shape2D& other) {
    for (std::size_t i = 0; i < node.m_Components.size(); ++i) {
        Component& c = *node.m_Components[i];
        if (c.IsActiveAndEnabled()) c.OnTriggerBegan(other);
        if (!node.ActiveInHierarchy()) return;
    }
}

// Children go first; each removes itself from m_Children, which ends the loop. The reference is
// dead once this returns.
void Scene::DestroyNodeNow(SceneNode& node) {
    while (!node.m_Children.empty()) DestroyNodeNow(*node.m_Children.back());
    // Index loop: a destroyed call may add components to the node.
    for (std::size_t i = 0; i < node.m_Components.size(); ++i)
        if (!node.m_Components[i]->m_Destroyed) DestroyComponent(*node.m_Components[i]);
    for (std::size_t i = 0; i < m_Systems.size(); ++i) m_Systems[i].second->OnNodeDestroyed(node);
    auto& siblings = node.m_Parent ? node.m_Parent->m_Children : m_Roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &node), siblings.end());
    m_Nodes.erase(std::remove_if(m_Nodes.begin(), m_Nodes.end(),
                                 [&node](const std::unique_ptr<SceneNode>& n) { return n.get() == &node; }),
                  m_Nodes.end());
}

void Scene::CollectGarbage() {
    if (!m_NodesToDestroy.empty()) {
        // Moved out because destroyed calls may ask for more nodes; those wait for the next
        // collection.
        auto nodes = std::move(m_NodesToDestroy);
        m_NodesToDestroy.clear();
        for (SceneNode* n : nodes) {
            // A node may already have gone with an ancestor asked for earlier in the list.
            const bool alive =
                std::any_of(m_Nodes.begin(), m_Nodes.end(),
                            [n](const std::unique_ptr<SceneNode>& owned) { return owned.get() == n; });
            if (alive) DestroyNodeNow(*n);
        }
    }
    if (!m_HasDestroyed) return;
    m_HasDestroyed = false;
    for (auto& n : m_Nodes) n->RemoveDestroyed();
}

} // namespace brimful
