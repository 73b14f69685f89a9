#include "platform/gl/FrameBuilder.h"

#include "platform/scene/SceneNode.h"

#include <algorithm>
#include <cmath>

#include "platform/gl/GlyphAtlas.h"
#include "platform/physics/Body3D.h"
#include "platform/render/Camera.h"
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

// Drawing bands, back to front: world pieces, drawn lines and the tools that draw them (the pencil,
// the tutorial's finger), particles, world texts and gauges, the interface. Lines have a band of
// their own so a line across a piece shows where balls will rest on it, whatever the piece's order.
constexpr int kBandWorld = 0;
constexpr int kBandLines = 1;
constexpr int kBandParticles = 2;
constexpr int kBandWorldOverlay = 3;
constexpr int kBandScreen = 4;

// Meshes of the hand or tool drawing a line: above the lines they draw.
bool IsDrawingTool(std::string_view mesh) {
    return mesh == "pencil" || mesh == "finger";
}

// Where a drawn line's curve is parked while its line is in the pool.
constexpr Vec3 kParkedCurvePoint{100, 100, 100};

constexpr ColorRgba kRagdollColor{0.98f, 0.78f, 0.62f, 1};
constexpr ColorRgba kTextOutline{0.05f, 0.07f, 0.2f, 1};
constexpr ColorRgba kWhite{1, 1, 1, 1};
constexpr ColorRgba kPencilBody{1.0f, 0.8f, 0.3f, 1};
constexpr ColorRgba kPencilWood{0.98f, 0.86f, 0.68f, 1};
constexpr ColorRgba kPencilLead{0.2f, 0.2f, 0.28f, 1};
constexpr ColorRgba kPencilEraser{1.0f, 0.55f, 0.65f, 1};

ColorRgba Shade(ColorRgba c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
ColorRgba Faded(ColorRgba c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}
ColorRgba Mix(ColorRgba a, ColorRgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Lighter towards white, for borders of translucent panels.
ColorRgba Lighter(ColorRgba c, float t) {
    return Mix(c, {1, 1, 1, c.a}, t);
}

Vec2 Normalised(Vec2 v, Vec2 fallback) {
    const float length = v.Length();
    return length > 1e-6f ? v * (1.0f / length) : fallback;
}

bool Near(Vec3 a, Vec3 b) {
    return Vec3::Distance(a, b) < 1e-3f;
}

// A small integer hash, so a burst's particles fly the same way in every frame of the burst.
std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// The built-in flags: simple designs of two or three colours.
struct FlagSpec {
    std::string_view name;
    FlagDesign design;
    ColorRgba first, second, third;
};
constexpr ColorRgba Rgb(int hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f, 1};
}
constexpr FlagSpec kFlags[] = {
    {"flag-01", FlagDesign::VerticalThree, Rgb(0x0055a4), Rgb(0xffffff), Rgb(0xef4135)},
    {"flag-02", FlagDesign::HorizontalThree, Rgb(0x1a1a1a), Rgb(0xdd0000), Rgb(0xffce00)},
    {"flag-03", FlagDesign::VerticalThree, Rgb(0x009246), Rgb(0xffffff), Rgb(0xce2b37)},
    {"flag-04", FlagDesign::Disc, Rgb(0xffffff), Rgb(0xbc002d), Rgb(0xffffff)},
    {"flag-05", FlagDesign::NordicCross, Rgb(0x006aa7), Rgb(0xfecc02), Rgb(0xfecc02)},
    {"flag-06", FlagDesign::Cross, Rgb(0xd52b1e), Rgb(0xffffff), Rgb(0xffffff)},
    {"flag-07", FlagDesign::Triangle, Rgb(0xffffff), Rgb(0xd7141a), Rgb(0x11457e)},
    {"flag-08", FlagDesign::HorizontalTwo, Rgb(0xffffff), Rgb(0xdc143c), Rgb(0xdc143c)},
    {"flag-09", FlagDesign::HorizontalTwo, Rgb(0x0057b7), Rgb(0xffd700), Rgb(0xffd700)},
    {"flag-10", FlagDesign::HorizontalThree, Rgb(0xae1c28), Rgb(0xffffff), Rgb(0x21468b)},
    {"flag-11", FlagDesign::VerticalThree, Rgb(0x169b62), Rgb(0xffffff), Rgb(0xff883e)},
    {"flag-12", FlagDesign::HoistDisc, Rgb(0x006a4e), Rgb(0xf42a41), Rgb(0xf42a41)},
};

struct IconName {
    std::string_view name;
    IconShape icon;
};
constexpr IconName kIcons[] = {{"coin", IconShape::Coin},     {"gear", IconShape::Gear},
                               {"sound", IconShape::Sound},   {"haptics", IconShape::Haptics},
                               {"cross", IconShape::Cross},   {"restart", IconShape::Restart},
                               {"undo", IconShape::Undo},     {"play", IconShape::Play},
                               {"needle", IconShape::Needle}, {"tick", IconShape::Tick}};

float Unit(std::uint32_t h) {
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

} // namespace

FrameBuilder::FrameBuilder(const GlyphAtlas& atlas) : m_Atlas(atlas) {
    m_Items.reserve(4096);
    m_Clips.reserve(16);
}

void FrameBuilder::Build(Scene& scene, Vec2Int viewport, ShapeBatch& batch) {
    m_Batch = &batch;
    m_Viewport = {static_cast<float>(viewport.x), static_cast<float>(viewport.y)};
    batch.Begin(m_Viewport);
    const Camera& camera = scene.Get<Camera>();
    m_Canvas = &scene.Get<UiCanvas>();
    m_CameraXY = camera.Position().XY();
    m_PixelsPerUnit =
        camera.OrthographicSize() > 0 ? m_Viewport.y / (2.0f * camera.OrthographicSize()) : 0.0f;
    // Wrapped in double precision, so spinning pieces stay smooth after hours of play.
    m_SpinDegrees = static_cast<float>(std::fmod(scene.Time().PreciseTime() * kSawDegreesPerSecond, 360.0));

    m_Items.clear();
    m_Clips.clear();
    const Transform root{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (const SceneNode* node : scene.Roots()) Walk(*node, root, 1.0f, 0, -1, false);
    std::sort(m_Items.begin(), m_Items.end(), [](const Item& a, const Item& b) {
        if (a.band != b.band) return a.band < b.band;
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth; // farther first
        return a.sequence < b.sequence;
    });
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

void FrameBuilder::Walk(const SceneNode& node, const Transform& parent, float alpha, int uiOrder, int clip,
                        bool pressed) {
    if (!node.ActiveSelf()) return;
    const Quat rotation = node.LocalRotation();
    const Vec3 scale = node.LocalScale();
    Transform t;
    t.origin = parent.origin + parent.Apply(node.LocalPosition());
    t.axisX = parent.Apply(rotation.Rotate({scale.x, 0, 0}));
    t.axisY = parent.Apply(rotation.Rotate({0, scale.y, 0}));
    t.axisZ = parent.Apply(rotation.Rotate({0, 0, scale.z}));

    const HighlightFx* highlight = nullptr;
    const UiElement* element = nullptr;
    for (const auto& owned : node.Components()) {
        const Component* c = owned.get();
        if (c->IsDestroyed()) continue;
        const std::string_view type = c->TypeName();
        if (type == OpacityGroup::kTypeName && c->Enabled()) {
            alpha *= std::clamp(static_cast<const OpacityGroup*>(c)->Alpha(), 0.0f, 1.0f);
        } else if (type == HighlightFx::kTypeName) {
            highlight = static_cast<const HighlightFx*>(c);
        } else if (type.substr(0, 2) == "Ui") {
            if (const auto* e = dynamic_cast<const UiElement*>(c); e != nullptr && element == nullptr) {
                element = e;
                uiOrder = std::max(uiOrder, e->m_Order);
                if (const auto* button = dynamic_cast<const UiButton*>(c))
                    pressed = pressed || button->IsPressed();
            }
        }
    }
    if (alpha <= 0) return;

    const WorldPose pose{t.origin, t.axisX.XY(), t.axisY.XY()};
    for (const auto& owned : node.Components()) {
        const Component* c = owned.get();
        if (c->IsDestroyed() || !c->Enabled()) continue;
        const std::string_view type = c->TypeName();
        Item item{c,          highlight, element, pose, alpha,          t.origin.z,
                  kBandWorld, 0,         0,       clip, ItemKind::Mesh, pressed};
        if (type == MeshView::kTypeName) {
            const auto* mesh = static_cast<const MeshView*>(c);
            item.order = mesh->m_SortOrder;
            if (IsDrawingTool(mesh->m_Mesh)) item.band = kBandLines;
        } else if (type == SpriteView::kTypeName) {
            const auto* sprite = static_cast<const SpriteView*>(c);
            item.kind = ItemKind::Sprite;
            item.order = sprite->m_SortOrder;
            if (sprite->m_Sprite != nullptr && IsDrawingTool(sprite->m_Sprite->Name()))
                item.band = kBandLines;
        } else if (type == SplineMesh::kTypeName) {
            item.kind = ItemKind::Spline;
            item.band = kBandLines;
        } else if (type == PolylineView::kTypeName) {
            item.kind = ItemKind::Polyline;
        } else if (type == ParticleEffect::kTypeName) {
            if (!static_cast<const ParticleEffect*>(c)->IsPlaying()) continue;
            item.kind = ItemKind::Particles;
            item.band = kBandParticles;
        } else if (type == TextLabel::kTypeName) {
            const auto* label = static_cast<const TextLabel*>(c);
            if (label->Text().empty()) continue;
            if (label->m_WorldSpace) {
                item.kind = ItemKind::WorldText;
                item.band = kBandWorldOverlay;
            } else {
                if (element == nullptr) continue;
                item.kind = ItemKind::ScreenText;
            }
        } else if (type == UiImage::kTypeName) {
            if (static_cast<const UiImage*>(c)->m_WorldSpace) {
                item.kind = ItemKind::WorldImage;
                item.band = kBandWorldOverlay;
            } else {
                if (element == nullptr) continue;
                item.kind = ItemKind::ScreenImage;
            }
        } else if (type == SliderControl::kTypeName) {
            if (element == nullptr) continue;
            item.kind = ItemKind::Slider;
        } else if (type == Body3D::kTypeName) {
            if (node.GetComponent<MeshView>() != nullptr) continue;
            item.kind = ItemKind::RagdollPart;
        } else {
            continue;
        }
        if (item.kind == ItemKind::ScreenText || item.kind == ItemKind::ScreenImage ||
            item.kind == ItemKind::Slider) {
            item.band = kBandScreen;
            item.order = uiOrder;
            item.depth = 0;
        }
        item.sequence = static_cast<int>(m_Items.size());
        m_Items.push_back(item);
    }
    // An element that clips its children: everything below it is drawn only inside its rectangle.
    if (element != nullptr && element->m_ClipChildren && m_Canvas != nullptr) {
        Vec2 min, size;
        m_Canvas->ScreenRect(*element, min, size);
        Clip c{min, min + size};
        if (clip >= 0) {
            const Clip& outer = m_Clips[static_cast<std::size_t>(clip)];
            c.min = {std::max(c.min.x, outer.min.x), std::max(c.min.y, outer.min.y)};
            c.max = {std::min(c.max.x, outer.max.x), std::min(c.max.y, outer.max.y)};
        }
        if (c.max.x <= c.min.x || c.max.y <= c.min.y) return;
        clip = static_cast<int>(m_Clips.size());
        m_Clips.push_back(c);
    }
    for (const SceneNode* child : node.Children()) Walk(*child, t, alpha, uiOrder, clip, pressed);
}

Vec2 FrameBuilder::WorldToPixel(Vec3 world) const {
    return {(world.x - m_CameraXY.x) * m_PixelsPerUnit + m_Viewport.x * 0.5f,
            (world.y - m_CameraXY.y) * m_PixelsPerUnit + m_Viewport.y * 0.5f};
}

FrameBuilder::ScreenPose FrameBuilder::ToScreen(const WorldPose& pose) const {
    ScreenPose s;
    s.centre = WorldToPixel(pose.position);
    s.sx = pose.axisX.Length() * m_PixelsPerUnit;
    s.sy = pose.axisY.Length() * m_PixelsPerUnit;
    s.ux = Normalised(pose.axisX, {1, 0});
    s.uy = Normalised(pose.axisY, {-s.ux.y, s.ux.x});
    return s;
}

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
        const float flash = item.highlight->FlashAmount();
        if (flash > 0) color = Mix(color, item.highlight->m_FlashColor, flash);
    }
    color = Faded(color, item.alpha);
    const ColorRgba dark = Shade(color, 0.78f);
    const ScreenPose s = ToScreen(item.pose);
    const float minScale = std::min(s.sx, s.sy);
    const std::string& name = mesh.m_Mesh;

    if (name == "circle") {
        const Vec2 half{s.sx * 0.5f, s.sy * 0.5f};
        const float r = minScale * 0.5f;
        m_Batch->Box(s.Placement(), half, r, std::max(1.0f, r * 0.12f), color, dark);
        if (r >= 4) // a soft glint, fixed towards the top-left whatever the ball's spin
            m_Batch->Circle(s.centre + Vec2{-0.3f * r, 0.32f * r}, r * 0.26f, 0,
                            Faded(kWhite, 0.4f * item.alpha), kWhite);
    } else if (name == "saw") {
        const float r = minScale * 0.5f;
        const float spin = m_SpinDegrees * Quat::kDegToRad;
        const float c = std::cos(spin), sn = std::sin(spin);
        const ShapePlacement at{s.centre, s.ux * c + s.uy * sn, s.uy * c - s.ux * sn};
        m_Batch->Saw(at, r, color, Shade(color, 0.55f));
    } else if (name == "cup") {
        const float w = s.sx, h = s.sy;
        const float th = std::clamp(0.13f * m_PixelsPerUnit, 2.0f, 0.22f * std::min(w, h));
        const float r = th * 0.5f;
        // Straight sides, so the glass stands where a cup's walls are.
        const float topX = w * 0.5f - r, bottomX = topX;
        const float topY = h * 0.5f - r, bottomY = -h * 0.5f + r;
        const auto at = [&](float x, float y) { return s.centre + s.ux * x + s.uy * y; };
        // The inside, a faint glass.
        const ColorRgba glass = Faded(Lighter(color, 0.5f), 0.24f);
        m_Batch->Box({at(0, (topY + bottomY) * 0.5f), s.ux, s.uy}, {topX, (topY - bottomY) * 0.5f}, 0, 0,
                     glass, glass);
        m_Batch->Capsule(at(-topX, topY), at(-bottomX, bottomY), r, 0, color, dark);
        m_Batch->Capsule(at(topX, topY), at(bottomX, bottomY), r, 0, color, dark);
        m_Batch->Capsule(at(-bottomX, bottomY), at(bottomX, bottomY), r, 0, color, dark);
        // Rims on top of the walls.
        m_Batch->Circle(at(-topX, topY), r * 1.25f, 0, Lighter(color, 0.25f), color);
        m_Batch->Circle(at(topX, topY), r * 1.25f, 0, Lighter(color, 0.25f), color);
    } else if (name == "cannon") {
        // Pivot at the origin, barrel along +y.
        m_Batch->Circle(s.Point(0, 0), minScale * 0.42f, std::max(1.0f, minScale * 0.05f), Shade(color, 0.7f),
                        Shade(color, 0.5f));
        m_Batch->Box({s.Point(0, 0.3f), s.ux, s.uy}, {s.sx * 0.27f, s.sy * 0.5f}, s.sx * 0.12f,
                     std::max(1.0f, minScale * 0.04f), color, dark);
        m_Batch->Box({s.Point(0, 0.74f), s.ux, s.uy}, {s.sx * 0.33f, s.sy * 0.09f}, s.sx * 0.06f, 0,
                     Shade(color, 0.7f), dark);
    } else if (name == "rail") {
        const float r = std::max(1.0f, s.sy * 0.5f);
        const ColorRgba track = Faded(Shade(color, 0.85f), 0.9f);
        m_Batch->Capsule(s.Point(-0.5f, 0), s.Point(0.5f, 0), r, 0, track, track);
        m_Batch->Circle(s.Point(-0.5f, 0), r * 1.8f, r * 0.5f, Lighter(color, 0.2f), dark);
        m_Batch->Circle(s.Point(0.5f, 0), r * 1.8f, r * 0.5f, Lighter(color, 0.2f), dark);
    } else if (name == "star") {
        m_Batch->Star(s.Placement(), minScale * 0.5f, std::max(1.0f, minScale * 0.07f), color,
                      Shade(color, 0.7f));
    } else if (name == "finger") {
        DrawFinger(s, color);
    } else { // "box" and anything unknown
        const Vec2 half{s.sx * 0.5f, s.sy * 0.5f};
        const float small = std::min(half.x, half.y);
        const float radius = std::min(small * 0.45f, 0.12f * m_PixelsPerUnit);
        m_Batch->Box(s.Placement(), half, radius, std::clamp(small * 0.18f, 1.0f, 0.05f * m_PixelsPerUnit),
                     color, dark);
    }
}

void FrameBuilder::DrawSprite(const Item& item) {
    const auto& sprite = *static_cast<const SpriteView*>(item.component);
    const ColorRgba color = Faded(sprite.m_Color, item.alpha);
    const ScreenPose s = ToScreen(item.pose);
    const float minScale = std::min(s.sx, s.sy);
    const std::string_view name =
        sprite.m_Sprite ? std::string_view(sprite.m_Sprite->Name()) : std::string_view();
    if (name == "star") {
        m_Batch->Star(s.Placement(), minScale * 0.5f, std::max(1.0f, minScale * 0.06f), color,
                      Shade(color, 0.7f));
    } else if (name == "circle") {
        m_Batch->Circle(s.centre, minScale * 0.5f, std::max(1.0f, minScale * 0.06f), color,
                        Shade(color, 0.75f));
    } else if (name == "pencil") {
        // Tip at the node, body leaning up and to the right.
        const Vec2 along = Normalised(s.ux + s.uy, {0.7071f, 0.7071f});
        const Vec2 across{-along.y, along.x};
        const float len = minScale;
        const float w = len * 0.11f;
        const auto at = [&](float t) { return s.centre + along * (t * len); };
        const ShapePlacement body{at(0.55f), along, across};
        m_Batch->Capsule(at(0.06f), at(0.22f), w * 0.55f, 0, Faded(kPencilWood, item.alpha), kPencilWood);
        m_Batch->Circle(at(0.02f), w * 0.35f, 0, Faded(kPencilLead, item.alpha), kPencilLead);
        m_Batch->Box(body, {len * 0.33f, w}, w * 0.3f, std::max(1.0f, w * 0.18f),
                     Faded(kPencilBody, item.alpha), Faded(Shade(kPencilBody, 0.8f), item.alpha));
        m_Batch->Box({at(0.92f), along, across}, {len * 0.07f, w}, w * 0.5f, 0,
                     Faded(kPencilEraser, item.alpha), kPencilEraser);
    } else if (name == "finger") {
        DrawFinger(s, color);
    } else if (!DrawPicture(name, s.Placement(), {s.sx * 0.5f, s.sy * 0.5f}, color)) {
        const Vec2 half{s.sx * 0.5f, s.sy * 0.5f};
        const float border = std::clamp(minScale * 0.06f, 1.0f, 0.06f * m_PixelsPerUnit);
        m_Batch->Box(s.Placement(), half, std::min(minScale * 0.2f, 0.18f * m_PixelsPerUnit), border, color,
                     Lighter(color, 0.45f));
    }
}

void FrameBuilder::DrawSpline(const Item& item) {
    const auto& mesh = *static_cast<const SplineMesh*>(item.component);
    if (mesh.m_Curve == nullptr) return;
    const Vec3 a = mesh.m_Curve->GetControlPointWorld(0);
    const Vec3 b = mesh.m_Curve->GetControlPointWorld(1);
    if (Near(a, kParkedCurvePoint)) return;
    const ColorRgba color = Faded(mesh.m_Material ? mesh.m_Material->BaseColor() : kWhite, item.alpha);
    const float r = std::max(1.0f, mesh.m_Width * 0.5f * m_PixelsPerUnit);
    m_Batch->Capsule(WorldToPixel(a), WorldToPixel(b), r, std::max(1.0f, r * 0.22f), color,
                     Shade(color, 0.75f));
}

void FrameBuilder::DrawPolyline(const Item& item) {
    const auto& line = *static_cast<const PolylineView*>(item.component);
    const auto& points = line.Points();
    if (points.size() < 2) return;
    const RenderMaterial* material = line.m_Material;
    const ColorRgba color = Faded(material ? material->BaseColor() : kWhite, item.alpha);
    const std::string_view texture = material ? std::string_view(material->Texture()) : std::string_view();
    const float tiling = material ? material->MainTextureScale().x : 1.0f;
    const std::size_t segments = points.size() - 1;
    float travelled = 0; // pixels from the first point
    for (std::size_t i = 0; i < segments; ++i) {
        const float t = segments > 1 ? static_cast<float>(i) / static_cast<float>(segments - 1) : 0.0f;
        const float width = line.m_StartWidth + (line.m_EndWidth - line.m_StartWidth) * t;
        const float r = std::max(0.75f, width * 0.5f * m_PixelsPerUnit);
        const Vec2 a = WorldToPixel(points[i]), b = WorldToPixel(points[i + 1]);
        if (texture.empty()) {
            m_Batch->Capsule(a, b, r, 0, color, color);
        } else {
            // The texture repeats once per 1/tiling world units: one rounded dash per repeat.
            const float period = (tiling > 1e-4f ? 1.0f / tiling : 4.0f * width) * m_PixelsPerUnit;
            m_Batch->Dashes(a, b, r * 0.6f, travelled, std::max(period, 2.0f), color);
        }
        travelled += Vec2::Distance(a, b);
    }
}

void FrameBuilder::DrawParticles(const Item& item) {
    const auto& fx = *static_cast<const ParticleEffect*>(item.component);
    const float age = fx.Age();
    const float life = fx.m_Duration > 0 ? age / fx.m_Duration : 1.0f;
    const ColorRgba color = Faded(fx.m_Color, item.alpha * (1.0f - life));
    const Vec3 origin = fx.Origin();
    const std::uint32_t seed = Hash(fx.Seed() * 0x9E3779B9U);
    const int count = std::min(fx.m_Count, 512);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t h = Hash(seed + static_cast<std::uint32_t>(i) * 0x85EBCA6BU);
        const float angle =
            2.0f * kPi * (static_cast<float>(i) + Unit(h)) / static_cast<float>(std::max(count, 1));
        const float speed = fx.m_Speed * (0.45f + 0.55f * Unit(Hash(h)));
        const Vec3 p{origin.x + std::cos(angle) * speed * age,
                     origin.y + std::sin(angle) * speed * age - 0.5f * fx.m_Gravity * age * age, origin.z};
        const float r = fx.m_Size * 0.5f * (1.0f - 0.5f * life) * m_PixelsPerUnit;
        m_Batch->Circle(WorldToPixel(p), std::max(r, 0.75f), 0, color, color);
    }
}

void FrameBuilder::DrawText(std::string_view text, Vec2 centre, Vec2 ux, Vec2 uy, Vec2 rect, float fontPixels,
                            int alignment, ColorRgba color) {
    if (fontPixels <= 0.5f || color.a <= 0 || !m_Atlas.IsLoaded()) return;
    int lines = 1;
    float widest = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        widest = std::max(widest, m_Atlas.MeasureLine(text.substr(start, end - start)));
        if (end == std::string_view::npos) break;
        ++lines;
        start = end + 1;
    }
    float k = fontPixels / m_Atlas.PixelHeight();
    // Texts that do not fit their box shrink to fit it.
    if (rect.x > 0 && widest * k > rect.x) k = rect.x / widest;
    const float blockHeight = m_Atlas.PixelHeight() + (lines - 1) * m_Atlas.LineHeight();
    if (rect.y > 0 && blockHeight * k > rect.y) k = rect.y / blockHeight;
    if (k * m_Atlas.PixelHeight() < 1.0f) return;

    // Capitals of the block centred on the box.
    const float capBlock = (m_Atlas.CapHeight() + (lines - 1) * m_Atlas.LineHeight()) * k;
    float baseline = capBlock * 0.5f - m_Atlas.CapHeight() * k;
    // Light texts get a dark edge that keeps them readable over any colour; dark texts sit on light faces.
    const bool light = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b > 0.45f;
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
            const char32_t cp = GlyphAtlas::DecodeNext(line, i);
            if (previous != 0) pen += m_Atlas.Kerning(previous, cp) * k;
            const GlyphAtlas::Glyph& g = m_Atlas.Find(cp);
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
    const ScreenPose s = ToScreen(item.pose);
    // Texts stay upright and readable whatever flips their node: only the turn about z counts.
    const Vec2 ux = s.ux;
    const Vec2 uy{-ux.y, ux.x};
    const Vec2 rect{label.m_RectSize.x * s.sx, label.m_RectSize.y * s.sy};
    DrawText(label.Text(), s.centre, ux, uy, rect, label.m_FontSize * s.sx, label.m_Alignment,
             Faded(label.m_Color, item.alpha));
}

bool FrameBuilder::ScreenRect(const Item& item, Vec2& min, Vec2& size) const {
    if (item.element == nullptr || m_Canvas == nullptr) return false;
    m_Canvas->ScreenRect(*item.element, min, size);
    return size.x > 0 && size.y > 0;
}

void FrameBuilder::DrawScreenText(const Item& item) {
    const auto& label = *static_cast<const TextLabel*>(item.component);
    Vec2 min, size;
    if (!ScreenRect(item, min, size)) return;
    const float scale = m_Canvas->ScaleFactor() * item.pose.axisX.Length();
    ColorRgba color = Faded(label.m_Color, item.alpha);
    Vec2 centre = min + size * 0.5f;
    if (item.pressed) {
        color = Shade(color, 0.88f);
        centre.y -= kPressDepth * m_Canvas->ScaleFactor();
    }
    DrawText(label.Text(), centre, {1, 0}, {0, 1}, size, label.m_FontSize * scale, label.m_Alignment, color);
}

void FrameBuilder::DrawWorldImage(const Item& item) {
    const auto& image = *static_cast<const UiImage*>(item.component);
    const ScreenPose s = ToScreen(item.pose);
    const Vec2 half{image.m_WorldSize.x * s.sx * 0.5f, image.m_WorldSize.y * s.sy * 0.5f};
    if (half.x <= 0 || half.y <= 0) return;
    const float radius = std::min(half.x, half.y);
    const float frame = std::max(1.0f, radius * 0.3f);
    // The gauge's trough, then its fill from the left.
    m_Batch->Box(s.Placement(), {half.x + frame, half.y + frame}, radius + frame, 0,
                 Faded(kTextOutline, 0.55f * item.alpha), kTextOutline);
    const float fill = std::clamp(image.FillAmount(), 0.0f, 1.0f);
    if (fill <= 0) return;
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
    const std::string_view name =
        image.m_Sprite ? std::string_view(image.m_Sprite->Name()) : std::string_view();
    const float small = std::min(size.x, size.y);
    if (name == "panel") {
        // A raised button face on a darker lip; held, the face sinks onto the lip.
        const Vec2 half = size * 0.5f;
        const float radius = std::min(small * 0.3f, 36.0f * m_Canvas->ScaleFactor());
        if (!item.pressed)
            m_Batch->Box({{centre.x, centre.y - press}}, half, radius, 0, Shade(color, 0.62f), color);
        m_Batch->Box({centre}, half, radius, std::max(1.0f, small * 0.035f), color, Lighter(color, 0.3f));
        return;
    }
    // Pictures turn with their node (the gauge's needle), about the rectangle's centre.
    const Vec2 ux = Normalised(item.pose.axisX, {1, 0});
    if (DrawPicture(name, {centre, ux, {-ux.y, ux.x}}, size * 0.5f, color)) return;
    const float fill = std::clamp(image.FillAmount(), 0.0f, 1.0f);
    if (fill <= 0) return;
    const float width = size.x * fill;
    const float scale = m_Canvas->ScaleFactor();
    // A plain panel: rounded, with a thin lighter edge; one that covers the screen is a flat veil.
    const bool veil = size.x >= m_Viewport.x - 1 && size.y >= m_Viewport.y - 1;
    const float radius = veil ? 0.0f : std::min(small * 0.22f, 28.0f * scale);
    const float border = veil ? 0.0f : std::clamp(small * 0.04f, 1.0f, 3.0f * scale);
    m_Batch->Box({{min.x + width * 0.5f, centre.y}}, {width * 0.5f, size.y * 0.5f}, radius, border, color,
                 Lighter(color, 0.14f));
}

bool FrameBuilder::DrawPicture(std::string_view name, const ShapePlacement& at, Vec2 half, ColorRgba color) {
    if (name.empty()) return false;
    const float small = std::min(half.x, half.y);
    if (name == "star") {
        m_Batch->Star(at, small, std::max(1.0f, small * 0.12f), color, Shade(color, 0.7f));
        return true;
    }
    if (name == "circle") {
        m_Batch->Circle(at.centre, small, std::max(1.0f, small * 0.1f), color, Shade(color, 0.75f));
        return true;
    }
    for (const IconName& entry : kIcons) {
        if (entry.name != name) continue;
        const ColorRgba detail =
            entry.icon == IconShape::Cross ? Faded(kWhite, color.a) : Shade(color, 0.68f);
        m_Batch->Icon(at, small, entry.icon, color, detail);
        return true;
    }
    for (const FlagSpec& flag : kFlags) {
        if (flag.name != name) continue;
        // The flag keeps a 3:2 shape inside its rectangle; the image's alpha fades it.
        const Vec2 flagHalf =
            half.x * 2.0f > half.y * 3.0f ? Vec2{half.y * 1.5f, half.y} : Vec2{half.x, half.x / 1.5f};
        const auto tint = [&](ColorRgba c) {
            return ColorRgba{c.r * color.r, c.g * color.g, c.b * color.b, color.a};
        };
        m_Batch->Flag(at, flagHalf, flag.design, tint(flag.first), tint(flag.second), tint(flag.third));
        return true;
    }
    return false;
}

void FrameBuilder::DrawFinger(const ScreenPose& s, ColorRgba color) {
    // A tap marker: a soft ring round a solid dot.
    const float r = std::min(s.sx, s.sy) * 0.5f;
    m_Batch->Circle(s.centre, r, std::max(1.5f, r * 0.16f), Faded(color, 0.18f), Faded(color, 0.85f));
    m_Batch->Circle(s.centre, r * 0.46f, std::max(1.0f, r * 0.06f), color, Shade(color, 0.8f));
}

void FrameBuilder::DrawSlider(const Item& item) {
    const auto& slider = *static_cast<const SliderControl*>(item.component);
    Vec2 min, size;
    if (!ScreenRect(item, min, size)) return;
    // A rounded trough with the fill inset in it from the left.
    const float half = size.y * 0.5f;
    const float inset = std::max(1.0f, half * 0.22f);
    const float r = half - inset;
    const Vec2 left{min.x + half, min.y + half}, right{min.x + size.x - half, min.y + half};
    m_Batch->Capsule(left, right, half, std::max(1.0f, half * 0.1f), Faded(kTextOutline, 0.75f * item.alpha),
                     Faded(Lighter(kTextOutline, 0.25f), item.alpha));
    if (slider.Value() <= 0) return;
    const Vec2 end = left + (right - left) * slider.Value();
    const ColorRgba fill = Faded(slider.m_FillColor, item.alpha);
    m_Batch->Capsule(left, end, r, 0, fill, fill);
    // A soft shine along the top of the fill, clear of its middle line.
    if (r >= 4)
        m_Batch->Capsule(left + Vec2{0, r * 0.5f}, end + Vec2{0, r * 0.5f}, r * 0.28f, 0,
                         Faded(kWhite, 0.3f * item.alpha), kWhite);
}

void FrameBuilder::DrawRagdollPart(const Item& item) {
    const auto& body = *static_cast<const Body3D*>(item.component);
    const ScreenPose s = ToScreen(item.pose);
    const Vec2 half{body.m_Size.x * s.sx * 0.5f, body.m_Size.y * s.sy * 0.5f};
    const ColorRgba color = Faded(kRagdollColor, item.alpha);
    m_Batch->Box(s.Placement(), half, std::min(half.x, half.y) * 0.6f,
                 std::max(1.0f, std::min(half.x, half.y) * 0.2f), color, Shade(color, 0.75f));
}

} // namespace brimful
