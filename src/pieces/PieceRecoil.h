#pragma once

#include "platform/Vec.h"

namespace brimful {

class SceneNode;

// A part of a piece's look that is knocked out of place when the piece acts (a pad's plate sinking,
// a gate's chevrons pushed, ...) and eases back over a fixed time. It keeps the part's rest place,
// so a level restart puts the part back exactly.
class PieceRecoil {
public:
    // The part at rest where it stands now; null leaves the recoil with nothing to move.
    void Rest(SceneNode* part);
    // Knocks the part `offset` (its parent's units) away from rest; it eases back over `seconds`.
    void Kick(Vec3 offset, float seconds);
    // Moves the part for this frame's game time.
    void Step(float deltaSeconds);
    // The part back at rest at once.
    void Reset();
    bool Moving() const { return m_Left > 0; }

private:
    SceneNode* m_Part = nullptr;
    Vec3 m_RestPosition;
    Vec3 m_Offset;
    float m_Seconds = 0;
    float m_Left = 0;
};

} // namespace brimful
