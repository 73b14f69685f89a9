#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brimful {

class PhysicsWorld2D;

// Runs a program with its arguments (no shell between) and returns what it printed; false when it
// could not start or did not exit with 0.
bool RunProgram(const std::vector<std::string>& args, std::string& out);

// The number a program printed after `name` (e.g. "step_us="), or 0 when it printed none.
double NumberAfter(const std::string& text, const char* name);

// The cost of a bare Box2D step on a world: the world is written out as text and a reference program
// loads it and steps it (brimful-box2d-reference is linked with Debian's libbox2d,
// brimful-box2d-patched with the game's own build of it).
class BareStep {
public:
    BareStep(std::string referenceProgram, std::string folder)
        : m_Program(std::move(referenceProgram)), m_Folder(std::move(folder)) {}

    // Mean bare step in microseconds over `steps` steps; 0 with the reason in Fault() when it failed.
    double MeanStepUs(PhysicsWorld2D& physics, int balls, int steps);
    const std::string& Fault() const { return m_Fault; }

private:
    std::string m_Program;
    std::string m_Folder;
    std::string m_Fault;
};

} // namespace brimful
