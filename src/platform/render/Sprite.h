#pragma once

#include <string>
#include <utility>

namespace brimful {

// A 2D picture the renderer can draw: the name of a look registered with it.
class Sprite {
public:
    explicit Sprite(std::string name) : m_Name(std::move(name)) {}
    const std::string& Name() const { return m_Name; }

private:
    std::string m_Name;
};

} // namespace brimful
