#pragma once

#include <string>

namespace brimful {

class PhysicsWorld2D;

// Writes a crowd's world as text (tools/box2d-reference's world description) to FOLDER/crowd-N.world,
// for another build of Box2D to load and step. Gives the file's path, or an empty one when the file
// could not be written.
std::string WriteCrowdWorld(PhysicsWorld2D& physics, const std::string& folder, int balls);

} // namespace brimful
