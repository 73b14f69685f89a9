#pragma once

#include <box2d/b2_math.h>

#include "platform/Quat.h"
#include "platform/scene/SceneNode.h"

namespace brimful {

// A node's place in the plane of the 2D worlds: world x, y and the turn about z, in Box2D's units.
struct NodePose2D {
    b2Vec2 position;
    float radians = 0;

    static NodePose2D Of(const SceneNode& node) {
        const Vec3 p = node.WorldPosition();
        return {b2Vec2(p.x, p.y), node.WorldRotation().ZDegrees() * Quat::kDegToRad};
    }

    // Where a world point lands in the node's parent space (the node's own local position).
    static Vec3 WorldToLocal(const SceneNode& node, Vec3 world) {
        const SceneNode* parent = node.Parent();
        if (parent == nullptr) return world;
        const Vec3 rel = parent->WorldRotation().Inverse().Rotate(world - parent->WorldPosition());
        const Vec3 s = parent->WorldScale();
        auto safe = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
        return {safe(rel.x, s.x), safe(rel.y, s.y), safe(rel.z, s.z)};
    }

    // Puts the node at this pose, keeping its depth, without telling its body back.
    void ApplyTo(SceneNode& node) const {
        const float degrees = radians * Quat::kRadToDeg;
        const SceneNode* parent = node.Parent();
        if (parent == nullptr) {
            node.SetPoseFromPhysics({position.x, position.y, node.LocalPosition().z}, degrees);
            return;
        }
        const Vec3 local = WorldToLocal(node, {position.x, position.y, node.WorldPosition().z});
        node.SetPoseFromPhysics(local, degrees - parent->WorldRotation().ZDegrees());
    }
};

} // namespace brimful
