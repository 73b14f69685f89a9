/*
 * Turns a scene into one frame of flat shapes in a ShapeBatch. Build walks the node tree, carrying
 * position, alpha, clip and interface order down to the children, and collects an item for each
 * component to be drawn; it then sorts the items back to front and paints them through Emit.
 * m_NodeRoles holds the roles of one node at a time: LearnRoles fills it, and ReadStyle,
 * CollectItems and PieceOutOfView read it by component index, so it must still describe their node
 * when they start. Pieces noted in m_Pieces let later frames drop off-screen ones before their
 * roles are looked up.
 */
#include "platform/gl/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/GlyphAtlas.h"
#include "platform/gl/draw/Colors.h"
#include "platform/physics/Body3D.h"
#include "platform/render/Camera.h"
#include "platform/render/DisplayPose.h"
#include "platform/render/MeshView.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PolylineView.h"
#include "platform/render/SplineCurve.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

namespace brimful {

namespace {

constexpr float kPi = 3.14159265358979f;

// Drawing bands, back to front: world pieces, drawn lines and the tools that draw them (the looks
// registered over the lines), particles, world texts and gauges, the interface. Lines have a band of
// their own so a line across a piece shows where balls will rest on it, whatever the piece's order.
constexpr int kBandWorld = 0;
constexpr int kBandLines = 1;
constexpr int kBandParticles = 2;
constexpr int kBandWorldOverlay = 3;
constexpr int kBandScreen = 4;

// A null look, as a sprite drawn by a picture or as a plain panel has, goes to the world band.
int BandOf(const PieceLook* look) {
    return look != nullptr && look->band == LookBand::OverLines ? kBandLines : kBandWorld;
}

constexpr ColorRgba kRagdollColor{0.98f, 0.78f, 0.62f, 1};
constexpr ColorRgba kTextOutline{0.05f, 0.07f, 0.2f, 1};
constexpr ColorRgba kWhite{1, 1, 1, 1};

// A small integer hash, so a burst's particles fly the same way in every frame of the burst.
std::uint32_t Hash(std::uint32_t x) {
    // Each step can be undone (a shifted xor, or an odd multiplier modulo 2^32), so different
    // inputs give different outputs; 0 stays 0.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keeps 24 bits, as many as a float holds exactly, so the result lies in [0, 1) and can't round up
// to 1: 0x800000 gives 0.5, 0xFFFFFF a little less than 1.
float Unit(std::uint32_t h) {
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

std::string_view SpriteName(const Sprite* sprite) {
    return sprite != nullptr ? std::string_view(sprite->Name()) : std::string_view();
}

} // namespace

FrameBuilder::FrameBuilder(const GlyphAtlas& atlas, const LookRegistry& looks)
    : m_Atlas(atlas), m_Looks(looks) {
    // Starting sizes, not limits. Build empties the items and clips with clear(), which keeps
    // their capacity for the next frame.
    m_Items.reserve(4096);
    m_NodeRoles.reserve(64);
    m_Clips.reserve(16);
}

// Sets what the walking and drawing methods read (batch, canvas, camera, scale, time) before the
// first node is visited, so those methods depend on being called from here.
void FrameBuilder::Build(Scene& scene, Vec2Int viewport, ShapeBatch& batch) {
    m_Batch = &batch;
    m_Viewport = {static_cast<float>(viewport.x), static_cast<float>(viewport.y)};
    batch.Begin(m_Viewport);
    const Camera& camera = scene.Get<Camera>();
    m_Canvas = &scene.Get<UiCanvas>();
    m_CameraXY = camera.Position().XY();
    // Pixels per world unit: a viewport 1000 pixels high with a visible half height of 5 gives
    // 1000 / 10 = 100. Without a visible height the scale is 0, which puts every world point at
    // the viewport's centre.
    m_PixelsPerUnit =
        camera.VisibleHalfHeight() > 0 ? m_Viewport.y / (2.0f * camera.VisibleHalfHeight()) : 0.0f;
    m_Seconds = scene.Time().PreciseTime();

    // Items hold indexes into m_Clips, so the two lists are emptied together.
    m_Items.clear();
    m_Clips.clear();
    m_LastMeshName.clear(); // the looks may have changed since the last frame
    if (&scene != m_PiecesScene) {
        m_Pieces.Clear(); // another scene's nodes may lie where the last one's did
        m_PiecesScene = &scene;
    }
    // The identity, so a root node's local position, rotation and scale are its world ones.
    const Transform root{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (const SceneNode* node : scene.Roots()) Walk(*node, root, Inherited{});
    // std::sort does not keep equal items in order, so the sequence number, unique within a frame,
    // settles ties: of two items alike, the one met later in the walk is painted on top.
    std::sort(m_Items.begin(), m_Items.end(), [](const Item& a, const Item& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth; // farther first
        return a.sequence < b.sequence;
    });
    // The sort ignores clips, so they may change back and forth between items; the batch is told
    // just when the index differs from the last item's. A negative index means no clip.
    int clip = -1;
    for (const Item& item : m_Items) {
        if (item.clip != clip) {
            clip = item.clip;
            if (clip < 0)
                batch.ClearClip();
            else
                batch.SetClip(m_Clips[static_cast<std::size_t>(clip)].min,
                              m_Clips[static_cast<std::size_t>(clip)].max);
        }
        Emit(item);
    }
    batch.ClearClip();
    m_Batch = nullptr;
}

// Visits a node before its children, with the cheapest tests first. The order is part of the
// contract: KnownPieceOutOfView may overwrite m_NodeRoles, so LearnRoles comes after it, and
// PieceOutOfView and ReadStyle then rely on the roles learned for this node. Returning early drops
// the whole subtree.
void FrameBuilder::Walk(const SceneNode& node, const Transform& parent, const Inherited& inherited) {
    if (!node.ActiveSelf()) return;
    // A node with nothing to draw and no children (a ball's idle effects) costs no transform.
    if (KnownPieceOutOfView(node, parent)) return;
    if (!LearnRoles(node) && node.Children().empty()) return;
    if (PieceOutOfView(node, parent)) return;
    NodeStyle style = ReadStyle(node, inherited);
    // Alpha is only ever multiplied by factors from 0 to 1 on the way down, so nothing below could
    // become visible again.
    if (style.passed.alpha <= 0) return;
    Transform t = Compose(parent, node);
    if (style.display != nullptr) Displace(t, *style.display);
    // Runs before the children are walked, since they overwrite m_NodeRoles, and with the clip
    // inherited from above: an element's own clip, worked out next, binds its children but not
    // itself.
    CollectItems(node, t, style);
    style.passed.clip = ChildClip(style.element, inherited.clip);
    if (style.passed.clip == kClippedAway) return;
    for (const SceneNode* child : node.Children()) Walk(*child, t, style.passed);
}

// Scales each local axis, turns it by the node's rotation, then takes it through the parent's
// axes. The parent's origin is added to the position alone, as axes are directions. Under a parent
// at x = 3 scaled by 2, a node at local x = 1 with scale 3 lands at x = 5 with an x axis of length
// 6.
FrameBuilder::Transform FrameBuilder::Compose(const Transform& parent, const SceneNode& node) {
    const Quat rotation = node.LocalRotation();
    const Vec3 scale = node.LocalScale();
    Transform t;
    t.origin = parent.origin + parent.Apply(node.LocalPosition());
    t.axisX = parent.Apply(rotation.Rotate({scale.x, 0, 0}));
    t.axisY = parent.Apply(rotation.Rotate({0, scale.y, 0}));
    t.axisZ = parent.Apply(rotation.Rotate({0, 0, scale.z}));
    return t;
}

// The offset is added in world units, untouched by the node's rotation or scale, and the scaling
// is about the displaced origin. Walk passes the changed transform on, so the children move and
// grow with the node.
void FrameBuilder::Displace(Transform& t, const DisplayPose& pose) {
    t.origin = t.origin + pose.m_Offset;
    t.axisX = t.axisX * pose.m_Scale;
    t.axisY = t.axisY * pose.m_Scale;
    t.axisZ = t.axisZ * pose.m_Scale;
}

// Starts from what the parent passes down and folds in this node's styling components. Fades
// multiply: an inherited alpha of 0.5 under an opacity group of 0.4 gives 0.2. `passed` goes on to
// the children, while the highlight, display pose and element stay with this node.
FrameBuilder::NodeStyle FrameBuilder::ReadStyle(const SceneNode& node, const Inherited& inherited) {
    NodeStyle style;
    style.passed = inherited;
    const auto& components = node.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Component& c = *components[i];
        const ComponentRoles::Styles styles = m_NodeRoles[i].styles;
        switch (styles) {
        case ComponentRoles::Styles::Nothing:
            break;
        case ComponentRoles::Styles::Opacity:
            // The clamp keeps a group with an alpha above 1 from undoing a fade further up.
            if (c.Enabled())
                style.passed.alpha *= std::clamp(static_cast<const OpacityGroup&>(c).Alpha(), 0.0f, 1.0f);
            break;
        case ComponentRoles::Styles::Display:
            if (c.Enabled()) {
                style.display = static_cast<const DisplayPose*>(&c);
                style.passed.alpha *= std::clamp(style.display->m_Alpha, 0.0f, 1.0f);
            }
            break;
        case ComponentRoles::Styles::Highlight:
            style.highlight = static_cast<const HighlightFx*>(&c);
            break;
        case ComponentRoles::Styles::Element:
        case ComponentRoles::Styles::Button:
            // The first element on the node gives its rectangle, order and pressed state; later
            // ones are passed over.
            if (style.element != nullptr) break;
            style.element = static_cast<const UiElement*>(&c);
            // A child can't sink below its ancestors: under an order of 5, an element of order 2
            // is drawn at 5 and one of order 7 at 7.
            style.passed.uiOrder = std::max(style.passed.uiOrder, style.element->m_Order);
            // Pressed is inherited, so the label and icon inside a button move and darken with its
            // face.
            if (styles == ComponentRoles::Styles::Button)
                style.passed.pressed = style.passed.pressed || static_cast<const UiButton&>(c).IsPressed();
            break;
        }
    }
    return style;
}

// Replaces the contents of m_NodeRoles with this node's roles and tells whether the node itself
// has something to draw now. Calling it for a child loses the parent's roles, so a caller that
// still needs them must learn the parent again.
bool FrameBuilder::LearnRoles(const SceneNode& node) {
    const auto& components = node.Components();
    m_NodeRoles.resize(components.size());
    bool draws = false;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Component& c = *components[i];
        // A destroyed component gets the empty role, which makes the later loops pass over it
        // without a test of their own. A disabled one keeps its role, so those loops check Enabled
        // where it matters.
        const ComponentRoles::Role role = c.IsDestroyed() ? ComponentRoles::Role{} : m_Roles.Of(c);
        m_NodeRoles[i] = role;
        if (!c.Enabled() || role.draws == ComponentRoles::Draws::Nothing) continue;
        draws = draws || role.draws != ComponentRoles::Draws::Particles ||
                static_cast<const ParticleEffect&>(c).IsPlaying();
    }
    return draws;
}

void FrameBuilder::CollectItems(const SceneNode& node, const Transform& t, const NodeStyle& style) {
    // Just x and y of the axes are kept: the picture is looked at along z, and a node tilted out
    // of the plane appears foreshortened. The depth below still carries z for sorting.
    const WorldPose pose{t.origin, t.axisX.XY(), t.axisY.XY()};
    const auto& components = node.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        const Component& c = *components[i];
        const ComponentRoles::Draws draws = m_NodeRoles[i].draws;
        if (draws == ComponentRoles::Draws::Nothing || !c.Enabled()) continue;
        Item item{.component = &c,
                  .highlight = style.highlight,
                  .element = style.element,
                  .pose = pose,
                  .alpha = style.passed.alpha,
                  .depth = t.origin.z,
                  .band = kBandWorld,
                  .clip = style.passed.clip,
                  .kind = ItemKind::Mesh,
                  .pressed = style.passed.pressed};
        if (!Classify(c, draws, node, style, item)) continue;
        // Other kinds are not culled here; their size isn't known from a look's reach.
        if (item.kind == ItemKind::Mesh && OutOfView(item)) continue;
        // Interface items sort by the inherited order alone. With the depth set to 0, ties fall to
        // the sequence, so a child covers its parent and a later sibling an earlier one.
        if (item.kind == ItemKind::ScreenText || item.kind == ItemKind::ScreenImage ||
            item.kind == ItemKind::Slider) {
            item.band = kBandScreen;
            item.order = style.passed.uiOrder;
            item.depth = 0;
        }
        item.sequence = static_cast<int>(m_Items.size());
        m_Items.push_back(item);
    }
}

// Fills in the kind and, where the kind needs them, the look, picture, order and band. False means
// that nothing is to be drawn for this component. The kind chosen here decides which type Emit's
// drawing method casts the component to, so the two must agree.
bool FrameBuilder::Classify(const Component& c, ComponentRoles::Draws draws, const SceneNode& node,
                            const NodeStyle& style, Item& item) {
    const bool onCanvas = style.element != nullptr;
    switch (draws) {
    case ComponentRoles::Draws::Nothing:
        return false;
    case ComponentRoles::Draws::Mesh: {
        const auto& mesh = static_cast<const MeshView&>(c);
        item.look = FindMesh(mesh.m_Mesh);
        // DrawMesh calls the look without a null test, so an unknown mesh name must get the plain
        // look here.
        if (item.look == nullptr) item.look = &m_Looks.PlainMesh();
        item.order = mesh.m_SortOrder;
        item.band = BandOf(item.look);
        return true;
    }
    case ComponentRoles::Draws::Sprite: {
        const auto& sprite = static_cast<const SpriteView&>(c);
        item.kind = ItemKind::Sprite;
        // A look is preferred to a picture; when neither is registered both stay null and
        // DrawSprite falls back to a plain panel.
        item.look = m_Looks.FindSprite(SpriteName(sprite.m_Sprite));
        if (item.look == nullptr) item.picture = m_Looks.FindPicture(SpriteName(sprite.m_Sprite));
        item.order = sprite.m_SortOrder;
        item.band = BandOf(item.look);
        return true;
    }
    case ComponentRoles::Draws::Spline:
        item.kind = ItemKind::Spline;
        item.band = kBandLines;
        return true;
    case ComponentRoles::Draws::Polyline:
        // Keeps the world band it came with, so unlike a spline it is sorted among the pieces.
        item.kind = ItemKind::Polyline;
        return true;
    case ComponentRoles::Draws::Particles:
        // LearnRoles answers for the node as a whole, so an idle effect beside a mesh still gets
        // this far.
        if (!static_cast<const ParticleEffect&>(c).IsPlaying()) return false;
        item.kind = ItemKind::Particles;
        item.band = kBandParticles;
        return true;
    case ComponentRoles::Draws::Text: {
        const auto& label = static_cast<const TextLabel&>(c);
        if (label.Text().empty()) return false;
        if (label.m_WorldSpace) {
            item.kind = ItemKind::WorldText;
            item.band = kBandWorldOverlay;
            return true;
        }
        item.kind = ItemKind::ScreenText;
        // Without an element on its own node a label has no rectangle to be laid out in, so it
        // isn't drawn.
        return onCanvas;
    }
    case ComponentRoles::Draws::Image: {
        const auto& image = static_cast<const UiImage&>(c);
        if (image.m_WorldSpace) {
            item.kind = ItemKind::WorldImage;
            item.band = kBandWorldOverlay;
            return true;
        }
        if (!onCanvas) return false;
        item.kind = ItemKind::ScreenImage;
        item.picture = m_Looks.FindPicture(SpriteName(image.m_Sprite));
        return true;
    }
    case ComponentRoles::Draws::Slider:
        item.kind = ItemKind::Slider;
        return onCanvas;
    case ComponentRoles::Draws::RagdollPart:
        // A body that shares its node with a MeshView leaves the drawing to that mesh.
        if (node.GetComponent<MeshView>() != nullptr) return false;
        item.kind = ItemKind::RagdollPart;
        return true;
    }
    return false;
}

// Remembers the last lookup, a null result included. An empty remembered name means nothing is
// held, so an empty name is looked up each time.
const PieceLook* FrameBuilder::FindMesh(std::string_view name) {
    // Balls come one after another in the walk, all of the same mesh.
    if (!m_LastMeshName.empty() && name == m_LastMeshName) return m_LastMesh;
    m_LastMesh = m_Looks.FindMesh(name);
    m_LastMeshName.assign(name);
    return m_LastMesh;
}

// The slower of the two early tests: it needs this node's roles in m_NodeRoles, checks that the
// node is a simple piece and notes it for KnownPieceOutOfView in later frames. False also covers
// nodes that don't qualify; Walk then handles them in full.
bool FrameBuilder::PieceOutOfView(const SceneNode& node, const Transform& parent) {
    // Only a piece in the world that one mesh of known reach draws (a ball), whatever is switched on.
    int meshIndex = -1;
    const auto& components = node.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        const ComponentRoles::Role role = m_NodeRoles[i];
        // An opacity group, display pose or element could fade, move or lay out the node in ways
        // the bound below doesn't count. A highlight changes just the colour.
        if (role.styles != ComponentRoles::Styles::Nothing &&
            role.styles != ComponentRoles::Styles::Highlight)
            return false;
        if (role.draws == ComponentRoles::Draws::Nothing) continue;
        // A second drawing component, or one that isn't a mesh, would not be covered by the mesh's
        // reach.
        if (role.draws != ComponentRoles::Draws::Mesh || meshIndex >= 0) return false;
        meshIndex = static_cast<int>(i);
    }
    if (meshIndex < 0) return false;
    const auto& mesh = static_cast<const MeshView&>(*components[static_cast<std::size_t>(meshIndex)]);
    const PieceLook* look = FindMesh(mesh.m_Mesh);
    if (look == nullptr || look->reach <= 0) return false;
    PieceMemo::Effects effects;
    const bool known = KnowEffects(node, effects);
    // Noted whether or not the piece is in view now, since it may leave the view in a later frame.
    // Null effects make that frame learn the children again.
    m_Pieces.Remember(node, meshIndex, known ? &effects : nullptr);
    const bool out = mesh.Enabled() && MeshOutOfView(node, parent, mesh) && ChildrenDrawNothing(node);
    if (!out) LearnRoles(node); // the roles are the node's again for the walk that follows
    return out;
}

// Fills `effects` with one entry per child, and returns false as soon as a child is more than a
// simple burst. The entries may then be half filled, so the caller must not use them. It
// overwrites m_NodeRoles with the children's roles.
bool FrameBuilder::KnowEffects(const SceneNode& node, PieceMemo::Effects& effects) {
    // Children that are leaves drawing nothing but a burst each (a ball's spawn and destroy effects).
    const auto& children = node.Children();
    // The arrays have a fixed size; a node with more children is still remembered, but without its
    // effects.
    if (children.size() > effects.fx.size()) return false;
    effects.count = children.size();
    for (std::size_t k = 0; k < children.size(); ++k) {
        const SceneNode& child = *children[k];
        if (!child.Children().empty()) return false;
        LearnRoles(child);
        const auto& components = child.Components();
        const ParticleEffect* fx = nullptr;
        for (std::size_t i = 0; i < components.size(); ++i) {
            const ComponentRoles::Role role = m_NodeRoles[i];
            if (role.styles != ComponentRoles::Styles::Nothing) return false;
            if (role.draws == ComponentRoles::Draws::Nothing) continue;
            if (role.draws != ComponentRoles::Draws::Particles || fx != nullptr) return false;
            fx = static_cast<const ParticleEffect*>(components[i].get());
        }
        effects.child[k] = &child;
        effects.components[k] = components.size();
        // Null for a child with no burst at all; KnownPieceOutOfView then has nothing to ask of
        // it.
        effects.fx[k] = fx;
    }
    return true;
}

// Answers from the note of an earlier frame, without composing a transform or learning the node's
// own roles. False means merely that the walk must go on: the node may be in view, changed or not
// noted.
bool FrameBuilder::KnownPieceOutOfView(const SceneNode& node, const Transform& parent) {
    const PieceMemo::Effects* effects = nullptr;
    const MeshView* mesh = m_Pieces.MeshOf(node, effects);
    if (mesh == nullptr || !mesh->Enabled() || !MeshOutOfView(node, parent, *mesh)) return false;
    if (effects == nullptr) return ChildrenDrawNothing(node);
    // The children as they were remembered: only a burst that plays draws.
    const auto& children = node.Children();
    if (children.size() != effects->count) return false;
    for (std::size_t k = 0; k < effects->count; ++k) {
        const SceneNode& child = *children[k];
        // A child that was swapped, has children of its own or has another number of components no
        // longer matches the note; PieceOutOfView then examines the node afresh.
        if (&child != effects->child[k] || !child.Children().empty() ||
            child.Components().size() != effects->components[k])
            return false;
        // The note says which component is the burst, not whether it plays; that is read anew in
        // each frame.
        const ParticleEffect* fx = effects->fx[k];
        if (child.ActiveSelf() && fx != nullptr && !fx->IsDestroyed() && fx->Enabled() && fx->IsPlaying())
            return false;
    }
    return true;
}

// A rough test made before the node's transform exists, so it errs on the side of keeping the
// piece. An unknown look or one without a reach counts as in view.
bool FrameBuilder::MeshOutOfView(const SceneNode& node, const Transform& parent, const MeshView& mesh) {
    const PieceLook* look = FindMesh(mesh.m_Mesh);
    if (look == nullptr || look->reach <= 0) return false;
    const Vec3 scale = node.LocalScale();
    // However the node turns, its axes are no longer than this.
    const float stretch = parent.axisX.Length() + parent.axisY.Length() + parent.axisZ.Length();
    // Under an unscaled parent the stretch is 1 + 1 + 1 = 3, so a reach of 0.5 at scale 1 and 100
    // pixels per unit gives 0.5 * 2 * 3 * 100 = 300 pixels plus the margin. OutOfView, with the
    // real axes, allows 100 plus the margin and drops some of what passes here.
    const float reach =
        look->reach * (std::fabs(scale.x) + std::fabs(scale.y)) * stretch * m_PixelsPerUnit + kViewMargin;
    const Vec2 centre = WorldToPixel(parent.origin + parent.Apply(node.LocalPosition()));
    return centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > m_Viewport.x ||
           centre.y - reach > m_Viewport.y;
}

// Looks one level down: an active child with children of its own counts as drawing, without a look
// at them. LearnRoles leaves a child's roles in m_NodeRoles.
bool FrameBuilder::ChildrenDrawNothing(const SceneNode& node) {
    // A ball's burst plays on a child, and is drawn where it was played.
    for (const SceneNode* child : node.Children())
        if (child->ActiveSelf() && (!child->Children().empty() || LearnRoles(*child))) return false;
    return true;
}

// --- pieces remembered ------------------------------------------------------------------------

FrameBuilder::PieceMemo::PieceMemo() : m_Slots(kSlots) {}

// The slot where a search for the node starts. The mask needs kSlots to be a power of two.
std::size_t FrameBuilder::PieceMemo::Home(const SceneNode* node) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(node));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 40) & (kSlots - 1);
}

void FrameBuilder::PieceMemo::Remember(const SceneNode& node, int meshIndex, const Effects* effects) {
    // Full, it starts afresh: the pieces of the frames that follow fill it again.
    if ((m_Used + 1) * 4 > kSlots * 3) Clear();
    // Walks on from the home slot to the node's own entry or the first empty slot. The limit of
    // three quarters guarantees an empty one, so the loop ends.
    std::size_t i = Home(&node);
    while (m_Slots[i].node != nullptr && m_Slots[i].node != &node) i = (i + 1) & (kSlots - 1);
    // An entry written over, for a node noted before, takes no new room.
    if (m_Slots[i].node == nullptr) ++m_Used;
    const auto& components = node.Components();
    m_Slots[i] = {&node,
                  components[static_cast<std::size_t>(meshIndex)].get(),
                  components.size(),
                  meshIndex,
                  effects != nullptr,
                  effects != nullptr ? *effects : Effects{}};
}

// Returns the noted mesh if the node still looks as it did, otherwise null with `effects` left as
// the caller set it. On success `effects` points into the table, so it holds until the next
// Remember or Clear.
const MeshView* FrameBuilder::PieceMemo::MeshOf(const SceneNode& node, const Effects*& effects) const {
    for (std::size_t i = Home(&node); m_Slots[i].node != nullptr; i = (i + 1) & (kSlots - 1)) {
        const Slot& slot = m_Slots[i];
        if (slot.node != &node) continue;
        // Still the node it was: the same components, the mesh where it was.
        const auto& components = node.Components();
        // Must come before the index is used: with the same number of components, meshIndex is
        // still in range.
        if (components.size() != slot.components) return nullptr;
        const Component* mesh = components[static_cast<std::size_t>(slot.meshIndex)].get();
        if (mesh != slot.mesh || mesh->IsDestroyed()) return nullptr;
        effects = slot.knowsEffects ? &slot.effects : nullptr;
        return static_cast<const MeshView*>(mesh);
    }
    return nullptr;
}

// Empties the slots but keeps their number, which Home's mask relies on. Entries go all at once:
// emptying a single slot would cut off searches that pass through it.
void FrameBuilder::PieceMemo::Clear() {
    std::fill(m_Slots.begin(), m_Slots.end(), Slot{});
    m_Used = 0;
}

// The closer test, made with the composed axes. A mesh on a node with an interface element is kept
// wherever it lies.
bool FrameBuilder::OutOfView(const Item& item) const {
    if (item.look == nullptr || item.look->reach <= 0 || item.element != nullptr) return false;
    const Vec2 centre = WorldToPixel(item.pose.position);
    // The sum of both axis lengths covers a corner at full reach along x and y at once, whatever
    // the turn: a reach of 0.5 with axes of length 1 at 100 pixels per unit gives 100 pixels plus
    // the margin.
    const float reach =
        item.look->reach * (item.pose.axisX.Length() + item.pose.axisY.Length()) * m_PixelsPerUnit +
        kViewMargin;
    return centre.x + reach < 0 || centre.y + reach < 0 || centre.x - reach > m_Viewport.x ||
           centre.y - reach > m_Viewport.y;
}

// Returns the clip index for the node's children: the inherited one when the element doesn't clip,
// a new entry when it does, or kClippedAway when nothing of the children could show.
int FrameBuilder::ChildClip(const UiElement* element, int clip) {
    if (element == nullptr || !element->m_ClipChildren || m_Canvas == nullptr) return clip;
    Vec2 min, size;
    m_Canvas->ScreenRect(*element, min, size);
    Clip c{min, min + size};
    if (clip >= 0) {
        // Nested clips narrow each other. An outer span of 0 to 100 and an inner one of 80 to 150
        // leave 80 to 100; an inner one of 120 to 150 leaves 120 to 100, which is empty and is
        // caught below.
        const Clip& outer = m_Clips[static_cast<std::size_t>(clip)];
        c.min = {std::max(c.min.x, outer.min.x), std::max(c.min.y, outer.min.y)};
        c.max = {std::min(c.max.x, outer.max.x), std::min(c.max.y, outer.max.y)};
    }
    if (c.max.x <= c.min.x || c.max.y <= c.min.y) return kClippedAway;
    m_Clips.push_back(c);
    return static_cast<int>(m_Clips.size()) - 1;
}

// Puts the camera's position at the middle of the viewport. With the camera at (2, 0), 100 pixels
// per unit and a viewport of 800 by 600, the point (3, 1) lands at (500, 400). z has no effect on
// the place.
Vec2 FrameBuilder::WorldToPixel(Vec3 world) const {
    return {(world.x - m_CameraXY.x) * m_PixelsPerUnit + m_Viewport.x * 0.5f,
            (world.y - m_CameraXY.y) * m_PixelsPerUnit + m_Viewport.y * 0.5f};
}

// Splits the pose into lengths in pixels (sx, sy) and unit directions (ux, uy), so a look can size
// and turn itself separately. A negative scale shows in the directions, not in the lengths.
PieceSpot FrameBuilder::ToScreen(const WorldPose& pose) const {
    PieceSpot s;
    s.centre = WorldToPixel(pose.position);
    s.sx = pose.axisX.Length() * m_PixelsPerUnit;
    s.sy = pose.axisY.Length() * m_PixelsPerUnit;
    s.ux = pose.axisX.NormalisedOr({1, 0});
    // An axis too short to have a direction falls back to ux turned a quarter, so ux must be set
    // first.
    s.uy = pose.axisY.NormalisedOr({-s.ux.y, s.ux.x});
    s.pixelsPerUnit = m_PixelsPerUnit;
    s.seconds = m_Seconds;
    return s;
}

// Needs m_Batch, which is set just for the length of Build.
void FrameBuilder::Emit(const Item& item) {
    switch (item.kind) {
    case ItemKind::Mesh:
        DrawMesh(item);
        break;
    case ItemKind::Sprite:
        DrawSprite(item);
        break;
    case ItemKind::Spline:
        DrawSpline(item);
        break;
    case ItemKind::Polyline:
        DrawPolyline(item);
        break;
    case ItemKind::Particles:
        DrawParticles(item);
        break;
    case ItemKind::WorldText:
        DrawWorldText(item);
        break;
    case ItemKind::ScreenText:
        DrawScreenText(item);
        break;
    case ItemKind::WorldImage:
        DrawWorldImage(item);
        break;
    case ItemKind::ScreenImage:
        DrawScreenImage(item);
        break;
    case ItemKind::Slider:
        DrawSlider(item);
        break;
    case ItemKind::RagdollPart:
        DrawRagdollPart(item);
        break;
    }
}

void FrameBuilder::DrawMesh(const Item& item) {
    const auto& mesh = *static_cast<const MeshView*>(item.component);
    ColorRgba color = mesh.m_Material ? mesh.m_Material->BaseColor() : kWhite;
    if (item.highlight != nullptr) {
        // The flash is mixed in before the fade, so a flashing piece on a faded node stays as
        // faded as the rest of it.
        const float flash = item.highlight->FlashAmount();
        if (flash > 0) color = Mix(color, item.highlight->m_FlashColor, flash);
    }
    PieceSpot s = ToScreen(item.pose);
    s.color = Faded(color, item.alpha);
    s.alpha = item.alpha;
    item.look->paint(*m_Batch, s);
}

// Tries the registered look, then the picture, then a plain rounded panel.
void FrameBuilder::DrawSprite(const Item& item) {
    const auto& sprite = *static_cast<const SpriteView*>(item.component);
    PieceSpot s = ToScreen(item.pose);
    s.color = Faded(sprite.m_Color, item.alpha);
    s.alpha = item.alpha;
    if (item.look != nullptr) {
        item.look->paint(*m_Batch, s);
        return;
    }
    if (item.picture != nullptr) {
        (*item.picture)(*m_Batch, {s.Placement(), {s.sx * 0.5f, s.sy * 0.5f}, s.color});
        return;
    }
    // A plain panel.
    const float minScale = std::min(s.sx, s.sy);
    // The axis lengths are the panel's full width and height, hence the halves. Its corner radius
    // below is a fifth of the shorter side, up to 0.18 world units: at 100 pixels per unit a side
    // of 50 gives 10, a side of 200 gives 18 rather than 40.
    const Vec2 half{s.sx * 0.5f, s.sy * 0.5f};
    const float border = std::clamp(minScale * 0.06f, 1.0f, 0.06f * m_PixelsPerUnit);
    m_Batch->Box(s.Placement(), half, std::min(minScale * 0.2f, 0.18f * m_PixelsPerUnit), border, s.color,
                 Lighter(s.color, 0.45f));
}

// Draws one straight line between the curve's control points 0 and 1. Their world positions are
// used as they are; the item's pose plays no part.
void FrameBuilder::DrawSpline(const Item& item) {
    const auto& mesh = *static_cast<const SplineMesh*>(item.component);
    if (mesh.m_Curve == nullptr) return;
    LineSpot line;
    line.worldA = mesh.m_Curve->GetControlPointWorld(0);
    line.worldB = mesh.m_Curve->GetControlPointWorld(1);
    line.a = WorldToPixel(line.worldA);
    line.b = WorldToPixel(line.worldB);
    // Half the width, but at least one pixel so a thin line doesn't vanish: a width of 0.1 at 100
    // pixels per unit gives a radius of 5.
    line.radius = std::max(1.0f, mesh.m_Width * 0.5f * m_PixelsPerUnit);
    line.color = Faded(mesh.m_Material ? mesh.m_Material->BaseColor() : kWhite, item.alpha);
    if (mesh.m_Material) line.pattern = mesh.m_Material->Texture();
    m_Looks.Line()(*m_Batch, line);
}

void FrameBuilder::DrawPolyline(const Item& item) {
    const auto& line = *static_cast<const PolylineView*>(item.component);
    const auto& points = line.Points();
    // One point makes no segment, and with none at all the subtraction below would wrap around, as
    // the size is unsigned.
    if (points.size() < 2) return;
    const RenderMaterial* material = line.m_Material;
    const ColorRgba color = Faded(material ? material->BaseColor() : kWhite, item.alpha);
    const std::string_view texture = material ? std::string_view(material->Texture()) : std::string_view();
    const float tiling = material ? material->MainTextureScale().x : 1.0f;
    const std::size_t segments = points.size() - 1;
    // Its points are in the world; a display pose above the line draws its node elsewhere, and the
    // points go along.
    const Vec3 displaced = item.pose.position - line.Node().WorldPosition();
    float travelled = 0; // pixels from the first point
    for (std::size_t i = 0; i < segments; ++i) {
        // Each segment has one width, from the start width on the first to the end width on the
        // last: three segments from 0.2 to 0.1 are 0.2, 0.15 and 0.1 wide. A single segment takes
        // the start width, which also avoids a division by 0.
        const float t = segments > 1 ? static_cast<float>(i) / static_cast<float>(segments - 1) : 0.0f;
        const float width = line.m_StartWidth + (line.m_EndWidth - line.m_StartWidth) * t;
        const float r = std::max(0.75f, width * 0.5f * m_PixelsPerUnit);
        const Vec2 a = WorldToPixel(points[i] + displaced), b = WorldToPixel(points[i + 1] + displaced);
        if (texture.empty()) {
            m_Batch->Capsule(a, b, r, 0, color, color);
        } else {
            // The texture repeats once per 1/tiling world units: one rounded dash per repeat.
            const float period = (tiling > 1e-4f ? 1.0f / tiling : 4.0f * width) * m_PixelsPerUnit;
            // A tiling of 2 at 100 pixels per unit gives a dash every 50 pixels; the floor of 2
            // keeps the repeat from shrinking to nothing. Passing the distance travelled lets the
            // dashes run on across the corners instead of starting again at each point.
            m_Batch->Dashes(a, b, r * 0.6f, travelled, std::max(period, 2.0f), color);
        }
        travelled += Vec2::Distance(a, b);
    }
}

// Keeps no particle state between frames: each place is worked out from the burst's seed, the
// particle's index and the age, so a frame can be drawn from the effect alone.
void FrameBuilder::DrawParticles(const Item& item) {
    const auto& fx = *static_cast<const ParticleEffect*>(item.component);
    const float age = fx.Age();
    // A burst without a duration counts as spent, which also avoids the division; its colour then
    // fades to nothing.
    const float life = fx.m_Duration > 0 ? age / fx.m_Duration : 1.0f;
    const ColorRgba color = Faded(fx.m_Color, item.alpha * (1.0f - life));
    const Vec3 origin = fx.Origin();
    const std::uint32_t seed = Hash(fx.Seed() * 0x9E3779B9U);
    // Caps the cost of one burst. A count of 0 or less draws nothing.
    const int count = std::min(fx.m_Count, 512);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t h = Hash(seed + static_cast<std::uint32_t>(i) * 0x85EBCA6BU);
        // Each particle has its own slice of the circle and a random place in it, so a burst
        // spreads to all sides without looking regular. With 8 particles, number 2 flies somewhere
        // between 90 and 135 degrees.
        const float angle =
            2.0f * kPi * (static_cast<float>(i) + Unit(h)) / static_cast<float>(std::max(count, 1));
        // From 45% to just under 100% of the set speed. The second hash keeps the speed from being
        // tied to the angle.
        const float speed = fx.m_Speed * (0.45f + 0.55f * Unit(Hash(h)));
        // The path of a thrown body in closed form: after 0.5 s a gravity of 10 has pulled it down
        // by 0.5 * 10 * 0.25 = 1.25 units.
        const Vec3 p{origin.x + std::cos(angle) * speed * age,
                     origin.y + std::sin(angle) * speed * age - 0.5f * fx.m_Gravity * age * age, origin.z};
        // Shrinks to half its size over the burst's life: a size of 0.2 at 100 pixels per unit
        // goes from a radius of 10 to 5.
        const float r = fx.m_Size * 0.5f * (1.0f - 0.5f * life) * m_PixelsPerUnit;
        m_Batch->Circle(WorldToPixel(p), std::max(r, 0.75f), 0, color, color);
    }
}

// Returns the font height in pixels at which the whole text fits the box, no larger than asked, or
// 0 when the atlas can't be used. A box side of 0 or less sets no limit in that direction.
float FrameBuilder::FittedFontPixels(const GlyphAtlas& atlas, std::string_view text, float fontPixels,
                                     Vec2 rect) {
    if (!atlas.IsLoaded() || atlas.PixelHeight() <= 0) return 0;
    int lines = 1;
    float widest = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // On the last line `end` is npos and the count is huge; substr cuts it to what is left. An
        // empty text counts as one line of width 0.
        widest = std::max(widest, atlas.MeasureLine(text.substr(start, end - start)));
        if (end == std::string_view::npos) break;
        ++lines;
        start = end + 1;
    }
    // The factor from atlas pixels to screen pixels. With an atlas height of 50, a font of 40
    // gives 0.8; a line measuring 200 would then be 160 wide, so in a box of 100 the factor drops
    // to 0.5 and the result is 25.
    float k = fontPixels / atlas.PixelHeight();
    // Texts that do not fit their box shrink to fit it.
    if (rect.x > 0 && widest * k > rect.x) k = rect.x / widest;
    const float blockHeight = atlas.PixelHeight() + static_cast<float>(lines - 1) * atlas.LineHeight();
    // Tested with the factor already reduced for the width, so it can just shrink further.
    if (rect.y > 0 && blockHeight * k > rect.y) k = rect.y / blockHeight;
    return k * atlas.PixelHeight();
}

// Lays the text out in its own plane, x along `ux` and y up along `uy` from `centre`, and sends
// each glyph as four corners, so the same code serves turned world texts and upright screen ones.
// The alignment is left when negative, centred at 0 and right when positive.
void FrameBuilder::DrawText(std::string_view text, Vec2 centre, Vec2 ux, Vec2 uy, Vec2 rect, float fontPixels,
                            int alignment, ColorRgba color) {
    if (fontPixels <= 0.5f || color.a <= 0 || !m_Atlas.IsLoaded()) return;
    int lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    const float k = FittedFontPixels(m_Atlas, text, fontPixels, rect) / m_Atlas.PixelHeight();
    // Below one pixel there would be nothing to read.
    if (k * m_Atlas.PixelHeight() < 1.0f) return;

    // Capitals of the block centred on the box.
    const float capBlock = (m_Atlas.CapHeight() + (lines - 1) * m_Atlas.LineHeight()) * k;
    float baseline = capBlock * 0.5f - m_Atlas.CapHeight() * k;
    // Light texts get a dark edge that keeps them readable over any colour; dark texts sit on light faces.
    const bool light = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.45f;
    // Letters under 12 pixels go without the edge.
    const float outline = light && k * m_Atlas.PixelHeight() >= 12 ? 0.16f : 0.0f;
    const ColorRgba outlineColor = Faded(kTextOutline, 0.6f * color.a);
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end - start);
        const float width = m_Atlas.MeasureLine(line) * k;
        float pen = -width * 0.5f;
        if (alignment < 0 && rect.x > 0) pen = -rect.x * 0.5f;
        if (alignment > 0 && rect.x > 0) pen = rect.x * 0.5f - width;
        char32_t previous = 0;
        for (std::size_t i = 0; i < line.size();) {
            // DecodeNext moves `i` past the character it reads, which may take several bytes; the
            // loop has no step of its own.
            const char32_t cp = GlyphAtlas::DecodeNext(line, i);
            if (previous != 0) pen += m_Atlas.Kerning(previous, cp) * k;
            const GlyphAtlas::Glyph& g = m_Atlas.Find(cp);
            // A glyph without a size, such as a space, just moves the pen.
            if (g.size.x > 0) {
                const float x0 = pen + g.offset.x * k, y0 = baseline + g.offset.y * k;
                const float x1 = x0 + g.size.x * k, y1 = y0 + g.size.y * k;
                const Vec2 corners[4] = {centre + ux * x0 + uy * y0, centre + ux * x1 + uy * y0,
                                         centre + ux * x1 + uy * y1, centre + ux * x0 + uy * y1};
                m_Batch->Glyph(corners, g.uvMin, g.uvMax, outline, color, outlineColor);
            }
            pen += g.advance * k;
            previous = cp;
        }
        if (end == std::string_view::npos) break;
        baseline -= m_Atlas.LineHeight() * k;
        start = end + 1;
    }
}

void FrameBuilder::DrawWorldText(const Item& item) {
    const auto& label = *static_cast<const TextLabel*>(item.component);
    const PieceSpot s = ToScreen(item.pose);
    // Texts stay upright and readable whatever flips their node: only the turn about z counts.
    const Vec2 ux = s.ux;
    // Taken from ux rather than from the node's own y axis, which a negative y scale would turn
    // over, mirroring the letters.
    const Vec2 uy{-ux.y, ux.x};
    const Vec2 rect{label.m_RectSize.x * s.sx, label.m_RectSize.y * s.sy};
    DrawText(label.Text(), s.centre, ux, uy, rect, label.m_FontSize * s.sx, label.m_Alignment,
             Faded(label.m_Color, item.alpha));
}

// False when the node has no element or the rectangle is empty. The screen drawing methods return
// on false, and after that use m_Canvas without a null test.
bool FrameBuilder::ScreenRect(const Item& item, Vec2& min, Vec2& size) const {
    if (item.element == nullptr || m_Canvas == nullptr) return false;
    m_Canvas->ScreenRect(*item.element, min, size);
    return size.x > 0 && size.y > 0;
}

void FrameBuilder::DrawScreenText(const Item& item) {
    const auto& label = *static_cast<const TextLabel*>(item.component);
    Vec2 min, size;
    if (!ScreenRect(item, min, size)) return;
    // The font follows the canvas and the node's own scale, while the box comes from the canvas
    // alone.
    const float scale = m_Canvas->ScaleFactor() * item.pose.axisX.Length();
    ColorRgba color = Faded(label.m_Color, item.alpha);
    Vec2 centre = min + size * 0.5f;
    if (item.pressed) {
        color = Shade(color, 0.88f);
        // The same shift DrawScreenImage gives a pressed image, so a label stays in place on its
        // button's face.
        centre.y -= kPressDepth * m_Canvas->ScaleFactor();
    }
    DrawText(label.Text(), centre, {1, 0}, {0, 1}, size, label.m_FontSize * scale, label.m_Alignment, color);
}

void FrameBuilder::DrawWorldImage(const Item& item) {
    const auto& image = *static_cast<const UiImage*>(item.component);
    const PieceSpot s = ToScreen(item.pose);
    const Vec2 half{image.m_WorldSize.x * s.sx * 0.5f, image.m_WorldSize.y * s.sy * 0.5f};
    if (half.x <= 0 || half.y <= 0) return;
    // Half the shorter side, so the gauge's ends are fully round.
    const float radius = std::min(half.x, half.y);
    const float frame = std::max(1.0f, radius * 0.3f);
    // The gauge's trough, then its fill from the left.
    m_Batch->Box(s.Placement(), {half.x + frame, half.y + frame}, radius + frame, 0,
                 Faded(kTextOutline, 0.55f * item.alpha), kTextOutline);
    const float fill = std::clamp(image.FillAmount(), 0.0f, 1.0f);
    if (fill <= 0) return;
    // Half the filled length. With a half width of 50 and a fill of 0.4 it is 20, and the centre
    // moves by 20 - 50 = -30 along the gauge: the fill spans -50 to -10, the left 40%.
    const float filled = half.x * fill;
    const ColorRgba color = Faded(image.m_Color, item.alpha);
    m_Batch->Box({s.centre + s.ux * (filled - half.x), s.ux, s.uy}, {filled, half.y}, radius, 0, color,
                 color);
}

void FrameBuilder::DrawScreenImage(const Item& item) {
    const auto& image = *static_cast<const UiImage*>(item.component);
    Vec2 min, size;
    if (!ScreenRect(item, min, size)) return;
    ColorRgba color = Faded(image.m_Color, item.alpha);
    const float press = kPressDepth * m_Canvas->ScaleFactor();
    Vec2 centre = min + size * 0.5f;
    if (item.pressed) {
        color = Shade(color, 0.85f);
        centre.y -= press;
    }
    // A picture is handed the fill amount unclamped and is called even when it is 0, since what
    // the amount means is its own affair (a needle's gauge still has a face).
    if (item.picture != nullptr) {
        // Pictures turn with their node (the gauge's needle), about the rectangle's centre.
        const Vec2 ux = item.pose.axisX.NormalisedOr({1, 0});
        (*item.picture)(*m_Batch, {{centre, ux, {-ux.y, ux.x}},
                                   size * 0.5f,
                                   color,
                                   m_Canvas->ScaleFactor(),
                                   press,
                                   item.pressed,
                                   image.FillAmount()});
        return;
    }
    const float small = std::min(size.x, size.y);
    const float fill = std::clamp(image.FillAmount(), 0.0f, 1.0f);
    // A plain panel shows its fill by its width, so an empty one disappears altogether.
    if (fill <= 0) return;
    const float width = size.x * fill;
    const float scale = m_Canvas->ScaleFactor();
    // A plain panel: rounded, with a thin lighter edge; one that covers the screen is a flat veil.
    const bool veil = size.x >= m_Viewport.x - 1 && size.y >= m_Viewport.y - 1;
    // 22% of the shorter side, up to 28 canvas units: at a canvas scale of 1 a side of 100 gives
    // 22 and a side of 200 gives 28 rather than 44.
    const float radius = veil ? 0.0f : std::min(small * 0.22f, 28.0f * scale);
    const float border = veil ? 0.0f : std::clamp(small * 0.04f, 1.0f, 3.0f * scale);
    // Grows from the left edge: a width of 200 filled to 0.25 is drawn 50 wide, centred 25 from
    // the left.
    m_Batch->Box({{min.x + width * 0.5f, centre.y}}, {width * 0.5f, size.y * 0.5f}, radius, border, color,
                 Lighter(color, 0.14f));
}

void FrameBuilder::DrawSlider(const Item& item) {
    const auto& slider = *static_cast<const SliderControl*>(item.component);
    Vec2 min, size;
    if (!ScreenRect(item, min, size)) return;
    // A rounded trough with the fill inset in it from the left.
    const float half = size.y * 0.5f;
    const float inset = std::max(1.0f, half * 0.22f);
    const float r = half - inset;
    // The centres of the round ends, so the capsule with radius `half` just fills the rectangle.
    const Vec2 left{min.x + half, min.y + half}, right{min.x + size.x - half, min.y + half};
    m_Batch->Capsule(left, right, half, std::max(1.0f, half * 0.1f), Faded(kTextOutline, 0.75f * item.alpha),
                     Faded(Lighter(kTextOutline, 0.25f), item.alpha));
    // Returning here leaves the empty trough; a capsule of no length would still show as a dot.
    if (slider.Value() <= 0) return;
    // The fill's end centre runs between the trough's end centres. In a slider 200 by 40, value
    // 0.5 puts it at 20 + 160 * 0.5 = 100, and the fill's round end reaches 15.6 further.
    const Vec2 end = left + (right - left) * slider.Value();
    const ColorRgba fill = Faded(slider.m_FillColor, item.alpha);
    m_Batch->Capsule(left, end, r, 0, fill, fill);
    // A soft shine along the top of the fill, clear of its middle line.
    if (r >= 4)
        m_Batch->Capsule(left + Vec2{0, r * 0.5f}, end + Vec2{0, r * 0.5f}, r * 0.28f, 0,
                         Faded(kWhite, 0.3f * item.alpha), kWhite);
}

// A stand-alone body is drawn as a rounded box from its physical size and the node's scale, in one
// fixed skin colour, with a darker edge at least one pixel wide.
void FrameBuilder::DrawRagdollPart(const Item& item) {
    const auto& body = *static_cast<const Body3D*>(item.component);
    const PieceSpot s = ToScreen(item.pose);
    const Vec2 half{body.m_Size.x * s.sx * 0.5f, body.m_Size.y * s.sy * 0.5f};
    const ColorRgba color = Faded(kRagdollColor, item.alpha);
    m_Batch->Box(s.Placement(), half, std::min(half.x, half.y) * 0.6f,
                 std::max(1.0f, std::min(half.x, half.y) * 0.2f), color, Shade(color, 0.75f));
}

} // namespace brimful
