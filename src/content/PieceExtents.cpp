/*
 * Estimates the world-space box that each piece of a level covers, including where it can move and
 * not just where it stands. Drawn joins the boxes of the meshes, sprites, labels and images under
 * a node, each one measured in local units and carried into the world by Placed. Of starts from
 * Drawn and widens the result for turning cannons, moving gates, fan streams and portal exits.
 * Each result points at its component, so a caller can trace a box back to its origin, as the HUD
 * band check does.
 */
#include "content/PieceExtents.h"

#include <algorithm>

#include "cannons/Cannon.h"
#include "levels/Level.h"
#include "pieces/BouncePad.h"
#include "pieces/Cup.h"
#include "pieces/Fan.h"
#include "pieces/MovingMultiplier.h"
#include "pieces/Multiplier.h"
#include "pieces/OneWayGate.h"
#include "pieces/Portal.h"
#include "platform/render/MeshView.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"

namespace brimful {

namespace {

// A bold glyph is about 0.7 of the font size wide, a line 1.2 of it tall.
constexpr float kGlyphWidth = 0.7f, kLineHeight = 1.2f;
// The barrel's look reaches above its square; a sweeping barrel turns within this radius.
constexpr float kBarrelTop = 0.85f, kBarrelHalfWidth = 0.42f, kSweepRadius = 0.9f;

// All four corners are needed because a rotated node can make any of them the outermost. Turned by
// 45 degrees, a unit square spans about -0.71 to 0.71 on both axes, but the corners min and max
// alone would land on one vertical line and give a box with no width.
WorldBox Placed(const SceneNode& node, Vec2 min, Vec2 max) {
    WorldBox box;
    for (const Vec2 corner : {min, max, Vec2{min.x, max.y}, Vec2{max.x, min.y}}) {
        const Vec3 p = node.TransformPoint({corner.x, corner.y, 0});
        box.Add(Vec2{p.x, p.y});
    }
    return box;
}

// Suits pieces that cover just what they draw; those that reach further have their own loops in
// Of.
template <class T>
void AddEvery(const Level& level, const char* kind, std::vector<PieceExtents::Piece>& pieces) {
    std::vector<T*> found;
    level.Node().GetComponentsInChildren(found);
    for (const T* piece : found) pieces.push_back({kind, piece, PieceExtents::Drawn(piece->Node())});
}

} // namespace

void WorldBox::Add(Vec2 p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
}

void WorldBox::Add(const WorldBox& box) {
    // An empty box holds no point, so its corners must not be added as if they were real ones.
    if (box.Empty()) return;
    Add(box.min);
    Add(box.max);
}

WorldBox PieceExtents::Drawn(const SceneNode& root) {
    WorldBox box;
    std::vector<MeshView*> meshes;
    root.GetComponentsInChildren(meshes);
    // Meshes are taken as unit squares around their node, whose transform supplies the size. The
    // cannon mesh is the exception, as it reaches 0.85 up but only 0.42 down and to the sides.
    for (const MeshView* mesh : meshes)
        box.Add(mesh->m_Mesh == "cannon" ? Placed(mesh->Node(), {-kBarrelHalfWidth, -kBarrelHalfWidth},
                                                  {kBarrelHalfWidth, kBarrelTop})
                                         : Placed(mesh->Node(), {-0.5f, -0.5f}, {0.5f, 0.5f}));
    std::vector<SpriteView*> sprites;
    root.GetComponentsInChildren(sprites);
    for (const SpriteView* sprite : sprites) box.Add(Placed(sprite->Node(), {-0.5f, -0.5f}, {0.5f, 0.5f}));
    std::vector<TextLabel*> labels;
    root.GetComponentsInChildren(labels);
    for (const TextLabel* label : labels) {
        if (!label->m_WorldSpace || label->Text().empty()) continue;
        // Text is estimated from its length and capped by the label's rectangle. Three characters
        // at font size 0.5 come to 0.7 * 0.5 * 3 = 1.05 wide and 0.6 tall; in a rectangle 0.8
        // wide, the width becomes 0.8.
        const float width = std::min(label->m_RectSize.x, kGlyphWidth * label->m_FontSize *
                                                              static_cast<float>(label->Text().size()));
        const float height = std::min(label->m_RectSize.y, kLineHeight * label->m_FontSize);
        box.Add(Placed(label->Node(), {-width / 2, -height / 2}, {width / 2, height / 2}));
    }
    std::vector<UiImage*> images;
    root.GetComponentsInChildren(images);
    for (const UiImage* image : images)
        if (image->m_WorldSpace)
            box.Add(Placed(image->Node(), image->m_WorldSize * -0.5f, image->m_WorldSize * 0.5f));
    return box;
}

std::vector<PieceExtents::Piece> PieceExtents::Of(const Level& level) {
    std::vector<Piece> pieces;
    for (const Cannon* cannon : level.m_Cannons) {
        if (cannon == nullptr) continue;
        WorldBox box = Drawn(cannon->Node());
        // The drawn box shows a rotating barrel only at its present angle, so a square around the
        // turning node is added to cover the sweep.
        if (cannon->m_IsRotating && cannon->m_ShootingCannon)
            box.Add(Placed(*cannon->m_ShootingCannon, {-kSweepRadius, -kSweepRadius},
                           {kSweepRadius, kSweepRadius}));
        pieces.push_back({"cannon", cannon, box});
    }
    for (const Cup* cup : level.m_Cups)
        if (cup != nullptr) pieces.push_back({"cup", cup, Drawn(cup->Node())});
    std::vector<Multiplier*> gates;
    level.Node().GetComponentsInChildren(gates);
    std::vector<MovingMultiplier*> movers;
    level.Node().GetComponentsInChildren(movers);
    for (const Multiplier* gate : gates) {
        WorldBox box = Drawn(gate->Node());
        const Vec3 at = gate->Node().WorldPosition();
        for (const MovingMultiplier* mover : movers) {
            if (mover->m_Multiplier != gate) continue;
            // Each end shifts this copy, not the box being grown. A gate from x -1 to 1, at x 0,
            // with ends at 2 and 5 covers -1 to 6; shifting the grown box instead would stretch it
            // to 8.
            const WorldBox still = box;
            for (const SceneNode* end : {mover->m_FromTransform, mover->m_ToTransform})
                if (end != nullptr) {
                    const Vec3 to = end->WorldPosition();
                    box.Add(still.Moved({to.x - at.x, to.y - at.y}));
                }
        }
        pieces.push_back({"gate", gate, box});
    }
    AddEvery<BouncePad>(level, "pad", pieces);
    AddEvery<OneWayGate>(level, "one-way gate", pieces);
    std::vector<Fan*> fans;
    level.Node().GetComponentsInChildren(fans);
    for (const Fan* fan : fans) {
        WorldBox box = Drawn(fan->Node());
        // The stream is centred on the fan sideways but starts at its node, so only x is halved: a
        // stream of (2, 4) covers x -1 to 1 and y 0 to 4 in the fan's own space, and turns with
        // it.
        const Vec2 half{fan->m_Stream.x * 0.5f, fan->m_Stream.y};
        box.Add(Placed(fan->Node(), {-half.x, 0}, {half.x, half.y}));
        pieces.push_back({"fan", fan, box});
    }
    std::vector<Portal*> portals;
    level.Node().GetComponentsInChildren(portals);
    for (const Portal* portal : portals) {
        WorldBox box = Drawn(portal->Node());
        // The exit shares the portal's box, so an exit drawn in a HUD band is reported against the
        // portal.
        if (portal->m_Exit != nullptr) box.Add(Drawn(*portal->m_Exit));
        pieces.push_back({"portal", portal, box});
    }
    return pieces;
}

} // namespace brimful
