#pragma once

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class MovingMultiplier;
class MovingSaw;
class SceneNode;

// The two ends of the way a moving piece travels, in its mover's node.
struct RailPath {
    Vec3 from;
    Vec3 to;
};

// A saw slides along x only, from its first marker level with it; a gate goes straight to its second.
RailPath PathOf(const MovingSaw& saw);
RailPath PathOf(const MovingMultiplier& gate);

// Lays a rail node (a sibling of the markers whose look spans -0.5..0.5 along x) over the path:
// centred on it, turned along it and as long as it, so its end stops sit where the piece turns
// back. A path of no length hides the rail.
void LayRail(SceneNode& rail, const RailPath& path);

// Lays the rail it sits on along the path of the moving saw or gate on its parent node, once the
// mover has placed its piece (a parent's first activation comes before its children's).
class PieceRail : public Component {
    BRIMFUL_COMPONENT(PieceRail)
public:
    static constexpr float kShortestRail = 1e-3f;

protected:
    void OnFirstActivated() override;
};

} // namespace brimful
