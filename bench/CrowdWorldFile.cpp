/*
 * Saves a world under a name built from the ball count, so the same count overwrites its earlier
 * file.
 */
#include "CrowdWorldFile.h"

#include <fstream>

#include "WorldDescription.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace brimful {

std::string WriteCrowdWorld(PhysicsWorld2D& physics, const std::string& folder, int balls) {
    const std::string file = folder + "/crowd-" + std::to_string(balls) + ".world";
    std::ofstream out(file);
    box2d::WriteWorldDescription(physics.World(), out);
    // Closing flushes, so late write errors still reach the check below.
    out.close();
    return out ? file : std::string();
}

} // namespace brimful
