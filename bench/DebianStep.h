#pragma once

#include <string>

namespace brimful {

class PhysicsWorld2D;

// The cost of Debian's own Box2D step on a world. With a reference program, the world is written
// out and the program (linked with Debian's libbox2d) loads and steps it; without one, the bare
// step of the Box2D this program links is timed in place.
class DebianStep {
public:
    DebianStep(std::string referenceProgram, std::string folder)
        : m_Program(std::move(referenceProgram)), m_Folder(std::move(folder)) {}

    // Mean step in microseconds over `steps` steps; 0 with the reason in Fault() when it failed.
    double MeanStepUs(PhysicsWorld2D& physics, int balls, int steps);
    const std::string& Fault() const { return m_Fault; }

private:
    double InPlace(PhysicsWorld2D& physics, int steps);
    double ByReference(PhysicsWorld2D& physics, int balls, int steps);

    std::string m_Program;
    std::string m_Folder;
    std::string m_Fault;
};

} // namespace brimful
