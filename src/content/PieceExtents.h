#pragma once

#include <string>
#include <vector>

#include "platform/Vec.h"

namespace brimful {

class Component;
class Level;
class SceneNode;

// A rectangle in world units, or an empty one.
struct WorldBox {
    Vec2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    void Add(Vec2 p);
    void Add(const WorldBox& box);
    bool Empty() const { return max.x < min.x; }
    WorldBox Moved(Vec2 by) const { return {min + by, max + by}; }
};

// Where a level's cannons (with their counts and reminders), cups (with their counts and stars),
// gates (over the whole path of a moving gate), pads, one-way gates, fans (with their streams) and
// portals (with their exits) are drawn, shown now or later: what the
// interface must leave uncovered.
class PieceExtents {
public:
    struct Piece {
        const char* kind; // "cannon", "cup", "gate", "pad", "one-way gate", "fan" or "portal"
        const Component* component;
        WorldBox box;
    };
    static std::vector<Piece> Of(const Level& level);
    // What a piece's node and its children draw: meshes and sprites (unit squares scaled by their
    // node), world texts and world images.
    static WorldBox Drawn(const SceneNode& root);
};

} // namespace brimful
