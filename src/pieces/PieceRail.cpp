/*
 * Works out the path of the mover on the parent node and fits this node to it. Only the distance
 * in x and y counts, and a path shorter than kShortestRail switches the rail off and leaves its
 * placement untouched.
 */
#include "pieces/PieceRail.h"

#include <cmath>

#include "pieces/MovingMultiplier.h"
#include "pieces/MovingSaw.h"
#include "platform/Quat.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

RailPath PathOf(const MovingSaw& saw) {
    const Vec3 from = saw.m_FromTransform->LocalPosition();
    return {from, {saw.m_ToTransform->LocalPosition().x, from.y, from.z}};
}

RailPath PathOf(const MovingMultiplier& gate) {
    return {gate.m_FromTransform->LocalPosition(), gate.m_ToTransform->LocalPosition()};
}

void LayRail(SceneNode& rail, const RailPath& path) {
    const float dx = path.to.x - path.from.x, dy = path.to.y - path.from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    rail.SetActive(length >= PieceRail::kShortestRail);
    if (length < PieceRail::kShortestRail) return;
    const Vec3 scale = rail.LocalScale();
    // For a path from (0, 0) to (3, 4) the length is 5, the centre (1.5, 2) and the angle about 53
    // degrees.
    rail.SetLocalPosition((path.from + path.to) * 0.5f);
    rail.SetLocalRotation(Quat::FromEuler({0, 0, std::atan2(dy, dx) * Quat::kRadToDeg}));
    rail.SetLocalScale({length, scale.y, scale.z});
}

void PieceRail::OnFirstActivated() {
    const SceneNode* holder = Node().Parent();
    if (holder == nullptr) return;
    if (const auto* saw = holder->GetComponent<MovingSaw>()) LayRail(Node(), PathOf(*saw));
    if (const auto* gate = holder->GetComponent<MovingMultiplier>()) LayRail(Node(), PathOf(*gate));
}

} // namespace brimful
