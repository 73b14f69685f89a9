#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Vec.h"
#include "platform/gl/ShapeBatch.h"

namespace brimful {

class Component;
class GlyphAtlas;
class HighlightFx;
class Scene;
class SceneNode;
class UiCanvas;
class UiElement;

// Turns the scene's visible pieces into the quads of one frame: world pieces through the camera,
// then the user interface on its canvas. Everything is drawn back to front in one batch, over the
// background the renderer lays down first.
class FrameBuilder {
public:
    explicit FrameBuilder(const GlyphAtlas& atlas);

    // Saws turn by themselves at this rate on top of their node's rotation.
    static constexpr float kSawDegreesPerSecond = -220.0f;
    // A held button and what it holds sink by this many canvas units.
    static constexpr float kPressDepth = 8.0f;

    // Fills the batch with the scene as its camera sees it on a viewport of the given size.
    void Build(Scene& scene, Vec2Int viewport, ShapeBatch& batch);

    int ItemCount() const { return static_cast<int>(m_Items.size()); }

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
        const Component* component;
        const HighlightFx* highlight;
        const UiElement* element;
        WorldPose pose;
        float alpha;
        float depth;
        int band;
        int order;
        int sequence;
        int clip; // index into m_Clips, or -1
        ItemKind kind;
        bool pressed;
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
    // A world pose seen on the viewport: centre, unit axes and pixels per local unit along them.
    struct ScreenPose {
        Vec2 centre;
        Vec2 ux, uy;
        float sx, sy;
        Vec2 Point(float lx, float ly) const { return centre + ux * (lx * sx) + uy * (ly * sy); }
        ShapePlacement Placement() const { return {centre, ux, uy}; }
    };

    // `pressed`: the node is a held button or inside one; its images and texts show the press.
    void Walk(const SceneNode& node, const Transform& parent, float alpha, int uiOrder, int clip,
              bool pressed);
    void Emit(const Item& item);
    ScreenPose ToScreen(const WorldPose& pose) const;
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
    void DrawFinger(const ScreenPose& s, ColorRgba color);
    // Draws a named picture (icon, flag, star, button face) into the rectangle; false for names it
    // does not know.
    bool DrawPicture(std::string_view name, const ShapePlacement& at, Vec2 half, ColorRgba color);
    void DrawText(std::string_view text, Vec2 centre, Vec2 ux, Vec2 uy, Vec2 rect, float fontPixels,
                  int alignment, ColorRgba color);
    bool ScreenRect(const Item& item, Vec2& min, Vec2& size) const;

    const GlyphAtlas& m_Atlas;
    ShapeBatch* m_Batch = nullptr;
    const UiCanvas* m_Canvas = nullptr;
    std::vector<Item> m_Items;
    std::vector<Clip> m_Clips;
    Vec2 m_Viewport;
    Vec2 m_CameraXY;
    float m_PixelsPerUnit = 1;
    float m_SpinDegrees = 0;
};

} // namespace brimful
