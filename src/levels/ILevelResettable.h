#pragma once

namespace brimful {

// A component that can be put back to its level-start state.
class ILevelResettable {
public:
    virtual ~ILevelResettable() = default;
    virtual void LevelReset() = 0;
};

} // namespace brimful
