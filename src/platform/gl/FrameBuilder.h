#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Vec.h"
#include "platform/gl/ComponentRoles.h"
#include "platform/gl/draw/LookRegistry.h"
#include "platform/gl/draw/ShapeBatch.h"

namespace brimful {

class Component;
class DisplayPose;
class GlyphAtlas;
class HighlightFx;
class MeshView;
class ParticleEffect;
class Scene;
class SceneNode;
class UiCanvas;
class UiElement;

// Turns the scene's visible pieces into the quads of one frame: world pieces through the camera,
// then the user interface on its canvas. Everything is drawn back to front in one batch, over the
// background the renderer lays down first. Meshes, sprites, pictures and lines are drawn by the looks
// registered under their names.
class FrameBuilder {
public:
    FrameBuilder(const GlyphAtlas& atlas, const LookRegistry& looks);

    // A held button and what it holds sink by this many canvas units.
    static constexpr float kPressDepth = 8.0f;

    // Fills the batch with the scene as its camera sees it on a viewport of the given size.
    void Build(Scene& scene, Vec2Int viewport, ShapeBatch& batch);

    int ItemCount() const { return static_cast<int>(m_Items.size()); }
    // The height in pixels at which a text is drawn: its font size, or smaller when it must shrink
    // to fit its box (a box side of 0 sets no limit).
    static float FittedFontPixels(const GlyphAtlas& atlas, std::string_view text, float fontPixels,
                                  Vec2 rect);

private:
    enum class ItemKind : std::uint8_t {
        Mesh,
        Sprite,
        Spline,
        Polyline,
        Particles,
        WorldText,
        ScreenText,
        WorldImage,
        ScreenImage,
        Slider,
        RagdollPart
    };
    // Where a node sits in the world: position and the world xy images of its local x and y axes,
    // scaled (what an orthographic camera looking along z sees of its transform).
    struct WorldPose {
        Vec3 position;
        Vec2 axisX, axisY;
    };
    struct Item {
        const Component* component = nullptr;
        const PieceLook* look = nullptr;         // a mesh's or sprite's registered look
        const PicturePainter* picture = nullptr; // a sprite or image drawn as a named picture
        const HighlightFx* highlight = nullptr;
        const UiElement* element = nullptr;
        WorldPose pose;
        float alpha = 1;
        float depth = 0;
        int band = 0;
        int order = 0;
        int sequence = 0;
        int clip = -1; // index into m_Clips, or -1
        ItemKind kind = ItemKind::Mesh;
        bool pressed = false;
    };
    // A node's world transform: the images of its local axes and its origin. Each level scales,
    // then turns, then moves, as the scene's own transforms do.
    struct Transform {
        Vec3 axisX, axisY, axisZ, origin;
        Vec3 Apply(Vec3 v) const { return axisX * v.x + axisY * v.y + axisZ * v.z; }
    };
    struct Clip {
        Vec2 min, max;
    };
    // What a node passes on to its children. `pressed`: the node is a held button or inside one; its
    // images and texts show the press.
    struct Inherited {
        float alpha = 1;
        int uiOrder = 0;
        int clip = -1;
        bool pressed = false;
    };
    // What a node's own components say about how it and its children are drawn.
    struct NodeStyle {
        const HighlightFx* highlight = nullptr;
        const UiElement* element = nullptr;
        const DisplayPose* display = nullptr; // drawn away from the node's own place
        Inherited passed;
    };
    static constexpr int kClippedAway = -2;
    // Pixels a look may draw beyond its reach: the edge's smoothing.
    static constexpr float kViewMargin = 4.0f;

    void Walk(const SceneNode& node, const Transform& parent, const Inherited& inherited);
    static Transform Compose(const Transform& parent, const SceneNode& node);
    static void Displace(Transform& t, const DisplayPose& pose);
    // The roles of the node's components, into m_NodeRoles; whether one draws something this frame.
    bool LearnRoles(const SceneNode& node);
    // The next two read the roles LearnRoles found for the node.
    NodeStyle ReadStyle(const SceneNode& node, const Inherited& inherited);
    void CollectItems(const SceneNode& node, const Transform& t, const NodeStyle& style);
    // Fills in what kind of item the component makes; false for components that draw nothing.
    bool Classify(const Component& c, ComponentRoles::Draws draws, const SceneNode& node,
                  const NodeStyle& style, Item& item);
    const PieceLook* FindMesh(std::string_view name);
    // A mesh whose look says how far it reaches, wholly outside the viewport.
    bool OutOfView(const Item& item) const;
    // A node drawn by such a mesh alone (its children drawing nothing now), wholly outside the
    // viewport: it and its children are passed over without their transforms. Such nodes are
    // remembered, so the next frames know them without reading their other components.
    bool PieceOutOfView(const SceneNode& node, const Transform& parent);
    bool KnownPieceOutOfView(const SceneNode& node, const Transform& parent);
    bool MeshOutOfView(const SceneNode& node, const Transform& parent, const MeshView& mesh);
    bool ChildrenDrawNothing(const SceneNode& node);

    // The nodes found to be drawn by one mesh of known reach, by address; an entry holds while the
    // node has the same number of components and that mesh where it was.
    class PieceMemo {
    public:
        // Its children, when they are leaves that draw nothing but a burst each: what they were.
        struct Effects {
            std::size_t count = 0;
            std::array<const SceneNode*, 2> child{};
            std::array<std::size_t, 2> components{};
            std::array<const ParticleEffect*, 2> fx{};
        };
        PieceMemo();
        void Remember(const SceneNode& node, int meshIndex, const Effects* effects);
        // The node's mesh, and its children's bursts when known; null when the node is not remembered.
        const MeshView* MeshOf(const SceneNode& node, const Effects*& effects) const;
        void Clear();

    private:
        static constexpr std::size_t kSlots = 8192;
        struct Slot {
            const SceneNode* node = nullptr;
            const Component* mesh = nullptr;
            std::size_t components = 0;
            int meshIndex = -1;
            bool knowsEffects = false;
            Effects effects;
        };
        static std::size_t Home(const SceneNode* node);
        std::vector<Slot> m_Slots;
        std::size_t m_Used = 0;
    };
    bool KnowEffects(const SceneNode& node, PieceMemo::Effects& effects);
    // The clip the node's children are drawn with: its own rectangle inside the one it is in.
    int ChildClip(const UiElement* element, int clip);
    void Emit(const Item& item);
    PieceSpot ToScreen(const WorldPose& pose) const;
    Vec2 WorldToPixel(Vec3 world) const;

    void DrawMesh(const Item& item);
    void DrawSprite(const Item& item);
    void DrawSpline(const Item& item);
    void DrawPolyline(const Item& item);
    void DrawParticles(const Item& item);
    void DrawWorldText(const Item& item);
    void DrawScreenText(const Item& item);
    void DrawWorldImage(const Item& item);
    void DrawScreenImage(const Item& item);
    void DrawSlider(const Item& item);
    void DrawRagdollPart(const Item& item);
    void DrawText(std::string_view text, Vec2 centre, Vec2 ux, Vec2 uy, Vec2 rect, float fontPixels,
                  int alignment, ColorRgba color);
    bool ScreenRect(const Item& item, Vec2& min, Vec2& size) const;

    const GlyphAtlas& m_Atlas;
    const LookRegistry& m_Looks;
    ComponentRoles m_Roles;
    std::vector<ComponentRoles::Role> m_NodeRoles; // of the node being walked
    PieceMemo m_Pieces;
    const Scene* m_PiecesScene = nullptr;
    std::string m_LastMeshName;
    const PieceLook* m_LastMesh = nullptr;
    ShapeBatch* m_Batch = nullptr;
    const UiCanvas* m_Canvas = nullptr;
    std::vector<Item> m_Items;
    std::vector<Clip> m_Clips;
    Vec2 m_Viewport;
    Vec2 m_CameraXY;
    float m_PixelsPerUnit = 1;
    double m_Seconds = 0;
};

} // namespace brimful
