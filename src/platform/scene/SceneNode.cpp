/*
 * Implements a tree node: its place in the hierarchy, its active state, its transform and its
 * components. RefreshActive is the centre of the active state: SetActive, SetParent and
 * Scene::Start lead into it, and it passes changes to components through the scene and then down
 * to the children. World transforms are not stored but computed by walking up the parents, so a
 * moved parent needs no update below it. The local setters for position and rotation end in
 * NotifyMoved, which tells the listener on this node alone.
 */
#include "platform/scene/SceneNode.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace brimful {

SceneNode::SceneNode(Scene& scene, std::string name) : m_Scene(&scene), m_Name(std::move(name)) {}

SceneNode::~SceneNode() = default;

// A null parent makes the node a root. The parent must not lie below this node, or walks up the
// tree would never end. Only the position can be kept; local rotation and scale stay as they are.
void SceneNode::SetParent(SceneNode* parent, bool keepWorldPosition) {
    if (parent == m_Parent) return;
    // Read before the parent changes, because it is computed through the old one.
    const Vec3 world = WorldPosition();
    auto& siblings = m_Parent ? m_Parent->m_Children : m_Scene->m_Roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Parent = parent;
    (parent ? parent->m_Children : m_Scene->m_Roots).push_back(this);
    if (keepWorldPosition) SetWorldPosition(world);
    RefreshActive(parent == nullptr || parent->m_ActiveInHierarchy);
}

SceneNode* SceneNode::FindChild(std::string_view name) const {
    for (SceneNode* c : m_Children)
        if (c->m_Name == name) return c;
    return nullptr;
}

// Takes the first child of each name and does not try later ones. "a/b" steps to a, then b; an
// empty path gives this node.
SceneNode* SceneNode::FindPath(std::string_view path) const {
    const SceneNode* node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        node = node->FindChild(part);
        if (node == nullptr) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneNode*>(node);
}

std::string SceneNode::Path() const {
    return m_Parent ? m_Parent->Path() + "/" + m_Name : m_Name;
}

void SceneNode::SetActive(bool active) {
    if (active == m_ActiveSelf) return;
    m_ActiveSelf = active;
    RefreshActive(m_Parent == nullptr || m_Parent->m_ActiveInHierarchy);
}

void SceneNode::RefreshActive(bool parentActive) {
    if (!m_Scene->m_Started) {
        // Before the scene starts nothing has run yet; Start computes the flags.
        return;
    }
    const bool now = parentActive && m_ActiveSelf;
    // Children depend on this flag alone, so an unchanged flag means nothing below changes either.
    if (now == m_ActiveInHierarchy) return;
    m_ActiveInHierarchy = now;
    if (now) {
        ++m_Generation;
        // A component may deactivate the node from its own call. The nested RefreshActive has then
        // already disabled the earlier components, so the loop stops.
        for (std::size_t i = 0; i < m_Components.size() && m_ActiveInHierarchy; ++i) {
            Component& c = *m_Components[i];
            if (c.m_Destroyed) continue;
            m_Scene->RunCreated(c);
            // A component that is switched off still gets its created call, but not its enabled
            // one.
            if (m_ActiveInHierarchy && c.m_Enabled && !c.m_Destroyed) m_Scene->RunEnabled(c);
        }
    } else {
        for (std::size_t i = 0; i < m_Components.size(); ++i) {
            Component& c = *m_Components[i];
            m_Scene->RunDisabled(c);
            m_Scene->m_Routines.StopAll(&c);
        }
    }
    // Passes the member, not now, because component calls may have changed it since.
    for (std::size_t i = 0; i < m_Children.size(); ++i) m_Children[i]->RefreshActive(m_ActiveInHierarchy);
}

void SceneNode::SetLocalPosition(Vec3 p) {
    m_LocalPosition = p;
    NotifyMoved();
}

void SceneNode::SetLocalEuler(Vec3 euler) {
    m_LocalEuler = euler;
    m_LocalRotation = Quat::FromEuler(euler);
    NotifyMoved();
}

void SceneNode::SetLocalRotation(Quat q) {
    m_LocalRotation = q;
    // Both forms of the rotation are kept in step; these angles may differ from ones set earlier
    // for the same turn.
    m_LocalEuler = q.ToEuler();
    NotifyMoved();
}

void SceneNode::SetPoseFromPhysics(Vec3 position, float zDegrees) {
    m_LocalPosition = position;
    m_LocalEuler = {0, 0, zDegrees};
    m_LocalRotation = Quat::AxisAngle({0, 0, 1}, zDegrees);
}

namespace {
Vec3 Multiply(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
Vec3 Divide(Vec3 a, Vec3 b) {
    // A zero scale flattens its axis and cannot be undone, so that axis gives 0 instead of
    // dividing by zero.
    auto safe = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
} // namespace

// Each level scales, then turns, then moves, so an outer stretch applies after an inner turn.
Vec3 SceneNode::TransformPoint(Vec3 local) const {
    // With position (10, 0, 0), a half turn about z and scale 2, local (1, 0, 0) becomes (2, 0,
    // 0), then (-2, 0, 0), then (8, 0, 0).
    const Vec3 inParent = m_LocalPosition + m_LocalRotation.Rotate(Multiply(m_LocalScale, local));
    return m_Parent ? m_Parent->TransformPoint(inParent) : inParent;
}

Vec3 SceneNode::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse: move, turn, scale.
    return Divide(m_LocalRotation.Inverse().Rotate(inParent - m_LocalPosition), m_LocalScale);
}

Vec3 SceneNode::WorldPosition() const {
    if (m_Parent == nullptr) return m_LocalPosition;
    return m_Parent->TransformPoint(m_LocalPosition);
}

void SceneNode::SetWorldPosition(Vec3 p) {
    SetLocalPosition(m_Parent == nullptr ? p : m_Parent->InverseTransformPoint(p));
}

Quat SceneNode::WorldRotation() const {
    if (m_Parent == nullptr) return m_LocalRotation;
    return m_Parent->WorldRotation() * m_LocalRotation;
}

void SceneNode::SetWorldRotation(Quat q) {
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    SetLocalRotation(m_Parent == nullptr ? q : m_Parent->WorldRotation().Inverse() * q);
}

Vec3 SceneNode::WorldScale() const {
    if (m_Parent == nullptr) return m_LocalScale;
    const Vec3 p = m_Parent->WorldScale();
    return {p.x * m_LocalScale.x, p.y * m_LocalScale.y, p.z * m_LocalScale.z};
}

void SceneNode::NotifyMoved() {
    if (m_TransformListener) m_TransformListener->OnNodeMoved();
}

Component* SceneNode::FindComponent(std::string_view typeName) const {
    for (const auto& c : m_Components)
        if (!c->IsDestroyed() && c->TypeName() == typeName) return c.get();
    return nullptr;
}

void SceneNode::Attach(std::unique_ptr<Component> component) {
    // The reference outlives the move below, since only the owning pointer changes hands.
    Component& c = *component;
    c.m_Node = this;
    m_Components.push_back(std::move(component));
    if (m_Scene->m_Started && m_ActiveInHierarchy) {
        m_Scene->RunCreated(c);
        if (m_ActiveInHierarchy && c.m_Enabled && !c.m_Destroyed) m_Scene->RunEnabled(c);
    }
}

void SceneNode::RemoveDestroyed() {
    m_Components.erase(std::remove_if(m_Components.begin(), m_Components.end(),
                                      [](const std::unique_ptr<Component>& c) { return c->IsDestroyed(); }),
                       m_Components.end());
}

} // namespace brimful
