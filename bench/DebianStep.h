#pragma once

#include <string>
#include <utility>

namespace brimful {

class PhysicsWorld2D;

// The cost of Debian's own Box2D step on a world: the world is written out as text and the reference
// program (linked with Debian's libbox2d) loads it and steps it.
class DebianStep {
public:
    DebianStep(std::string referenceProgram, std::string folder)
        : m_Program(std::move(referenceProgram)), m_Folder(std::move(folder)) {}

    // Mean Debian step in microseconds over `steps` steps; 0 with the reason in Fault() when it failed.
    double MeanStepUs(PhysicsWorld2D& physics, int balls, int steps);
    const std::string& Fault() const { return m_Fault; }

private:
    std::string m_Program;
    std::string m_Folder;
    std::string m_Fault;
};

} // namespace brimful
