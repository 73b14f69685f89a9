#pragma once

#include <memory>

namespace brimful {

class Engine;
class Scene;

// A scene built in code that shows every kind of drawn piece of the game: balls, a drawn line
// with its pencil, a cup with its count and star gauge, a multiplier gate, a saw, a breakable
// wall, a cannon with its balls-left label and aim preview, walls and the interface. Some balls
// keep arcing out of the cannon.
class DemoScene {
public:
    static std::unique_ptr<Scene> Build(Engine& engine, int flyingBalls);
};

} // namespace brimful
