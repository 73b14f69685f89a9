#pragma once

#include <string>

#include "platform/Vec.h"

namespace brimful {

// A framebuffer of RGBA colour in GPU memory, for frames that are read back rather than shown.
// Needs a current context from Create until it is released.
class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool Create(Vec2Int size, std::string& error);
    void Release();
    // Makes it the framebuffer that drawing and reading use.
    void Bind() const;
    Vec2Int Size() const { return m_Size; }

private:
    unsigned m_Framebuffer = 0, m_Colour = 0;
    Vec2Int m_Size;
};

} // namespace brimful
