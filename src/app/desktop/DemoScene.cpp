/*
 * Builds a fixed showcase scene by hand and keeps part of it moving. Small helpers create nodes,
 * meshes, texts and interface elements, and Build uses them to lay out the level first and the
 * interface last. Along the way it hands DemoMotion pointers to the flying balls, the sparkle
 * burst and the flashing pieces, and that component then places the balls and replays the effects
 * from the engine's time. The pointers are not owned, so their nodes must live as long as the
 * component. The aim preview and the flights share one muzzle point and one arc formula, so a
 * change to either has to be made in both.
 */
#include "app/desktop/DemoScene.h"

#include "platform/scene/SceneNode.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/AssetLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshView.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PolylineView.h"
#include "platform/render/SplineCurve.h"
#include "platform/render/SpriteView.h"
#include "platform/scene/Scene.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

namespace brimful {

namespace {

constexpr float kGravity = 9.81f;
constexpr Vec3 kCannonAt{0.0f, 5.4f, 0};
// Turns the barrel mesh and also sets the launch direction, so the drawn cannon and its shots
// agree.
constexpr float kCannonDegrees = 200.0f;
constexpr float kLaunchSpeed = 6.0f;

constexpr ColorRgba kWallColor{0.647f, 0.706f, 0.988f, 1};
constexpr ColorRgba kBallColors[] = {{1.0f, 0.56f, 0.67f, 1},  {1.0f, 0.82f, 0.4f, 1},
                                     {0.43f, 0.91f, 0.72f, 1}, {0.49f, 0.83f, 0.99f, 1},
                                     {1.0f, 0.63f, 0.48f, 1},  {0.77f, 0.71f, 0.99f, 1}};
constexpr ColorRgba kGold{1.0f, 0.8f, 0.25f, 1};

// Unit vector for an angle in degrees, where 0 is straight up and positive angles turn
// counter-clockwise: 90 gives (-1, 0), and the cannon's 200 gives about (0.34, -0.94), down and
// slightly right.
Vec2 LaunchDirection(float degrees) {
    const float r = degrees * Quat::kDegToRad;
    return {-std::sin(r), std::cos(r)};
}

// Moves the demo's flying balls along their arcs and replays the effects now and then.
class DemoMotion : public Component {
    BRIMFUL_COMPONENT(DemoMotion)
public:
    // One ball's endless loop: it leaves start with velocity, and after period seconds begins
    // again from start. The offset shifts its place in the loop so the balls do not move in step.
    // The period must not be zero, since fmod would then give NaN.
    struct Flight {
        SceneNode* node;
        Vec2 start;
        Vec2 velocity;
        float offset;
        float period;
    };
    std::vector<Flight> m_Flights;
    std::vector<ParticleEffect*> m_Bursts;
    std::vector<HighlightFx*> m_Flashes;

protected:
    bool RunsPerFrame() const override { return true; }
    void OnFrame() override {
        const float now = Time().Time();
        for (const Flight& f : m_Flights) {
            // The position is computed afresh from the clock rather than added up frame by frame,
            // so uneven frame times cause no drift. With offset 0.412 and period 0.9, a clock of
            // 1.0 gives t = 0.512.
            const float t = std::fmod(now + f.offset, f.period);
            f.node->SetLocalPosition(
                {f.start.x + f.velocity.x * t, f.start.y + f.velocity.y * t - 0.5f * kGravity * t * t, 0});
        }
        // Every effect replays once per second, each a little after the previous one.
        const int tick = static_cast<int>(std::floor(now));
        // Acts only when the whole second changes, so many frames within one second trigger a
        // single replay, and a frame that skips several seconds also triggers just one.
        if (tick != m_LastTick) {
            m_LastTick = tick;
            for (ParticleEffect* p : m_Bursts) p->Play();
            for (HighlightFx* h : m_Flashes) h->HitFlash();
        }
    }

private:
    // Starts below any tick of a clock that begins at zero, so the first frame already plays the
    // effects.
    int m_LastTick = -1;
};

// Position, rotation about z and scale are all relative to the parent; without a parent they are
// relative to the scene.
SceneNode& Node(Scene& scene, const char* name, Vec3 position, float degrees = 0, Vec3 scale = Vec3::One(),
                SceneNode* parent = nullptr) {
    SceneNode& n = scene.CreateNode(name, parent);
    n.SetLocalPosition(position);
    n.SetLocalEuler({0, 0, degrees});
    n.SetLocalScale(scale);
    return n;
}

MeshView& Mesh(SceneNode& node, const char* mesh, RenderMaterial& material, int sortOrder = 0) {
    auto& m = node.AddComponent<MeshView>();
    m.m_Mesh = mesh;
    m.m_Material = &material;
    m.m_SortOrder = sortOrder;
    return m;
}

TextLabel& WorldText(SceneNode& node, const char* text, float fontSize, Vec2 rect,
                     ColorRgba color = {1, 1, 1, 1}) {
    auto& label = node.AddComponent<TextLabel>();
    label.SetText(text);
    label.m_FontSize = fontSize;
    label.m_RectSize = rect;
    label.m_Color = color;
    return label;
}

// Puts the node on the interface layer and gives it a rectangle. Call it once per node, because
// each call adds another UiElement.
UiElement& Element(SceneNode& node, Vec2 anchor, Vec2 offset, Vec2 size) {
    node.SetLayer(SceneNode::kUiLayer);
    auto& e = node.AddComponent<UiElement>();
    e.m_Rect.anchor = anchor;
    e.m_Rect.offset = offset;
    e.m_Rect.size = size;
    return e;
}

// Reuses the world text setup and then switches it to screen space. The rect is left at zero here;
// each node that gets such a text below also gets a size through Element.
TextLabel& ScreenText(SceneNode& node, const char* text, float fontSize, ColorRgba color = {1, 1, 1, 1}) {
    auto& label = WorldText(node, text, fontSize, {0, 0}, color);
    label.m_WorldSpace = false;
    return label;
}

} // namespace

std::unique_ptr<Scene> DemoScene::Build(Engine& engine, int flyingBalls) {
    auto scene = std::make_unique<Scene>(engine, "demo");
    Scene& s = *scene;
    Camera& camera = s.Get<Camera>();
    camera.SetOrthographicSize(8);
    camera.SetPosition({0, 0, -10});

    AssetLibrary& assets = s.Get<AssetLibrary>();
    RenderMaterial& walls = assets.AddMaterial("Walls", kWallColor);
    std::vector<RenderMaterial*> balls;
    // One material per colour, named Ball0 to Ball5, shared by the balls instead of being made for
    // each one.
    for (std::size_t i = 0; i < std::size(kBallColors); ++i)
        balls.push_back(&assets.AddMaterial("Ball" + std::to_string(i), kBallColors[i]));
    RenderMaterial& cupMat = assets.AddMaterial("Cup", {0.38f, 0.86f, 0.8f, 1});
    RenderMaterial& cannonMat = assets.AddMaterial("Cannon", {0.98f, 0.55f, 0.72f, 1});
    RenderMaterial& sawMat = assets.AddMaterial("Saw", {0.89f, 0.91f, 0.95f, 1});
    RenderMaterial& breakable = assets.AddMaterial("Breakable", {0.99f, 0.73f, 0.45f, 1});
    RenderMaterial& lineMat = assets.AddMaterial("Line", {0.97f, 0.97f, 1.0f, 1});
    RenderMaterial& aimMat = assets.AddMaterial("Aim", {1, 1, 1, 0.85f});
    aimMat.SetTexture("dashes");
    RenderMaterial& railMat = assets.AddMaterial("Rail", {0.36f, 0.42f, 0.7f, 1});
    Sprite& star = assets.AddSprite("star");
    Sprite& pencil = assets.AddSprite("pencil");
    Sprite& circle = assets.AddSprite("circle");

    SceneNode& level = Node(s, "Level", {0, 0, 0});
    auto& motion = level.AddComponent<DemoMotion>();

    // Walls guiding the balls towards the cup.
    Mesh(Node(s, "WallLeft", {-2.95f, -4.1f, 0}, -28, {2.6f, 0.32f, 1}, &level), "box", walls);
    Mesh(Node(s, "WallRight", {3.15f, -4.3f, 0}, 30, {2.4f, 0.32f, 1}, &level), "box", walls);
    Mesh(Node(s, "Peg", {-3.6f, 2.6f, 0}, 0, {0.9f, 0.9f, 1}, &level), "box", walls);

    // A moving multiplier gate on its rail.
    Mesh(Node(s, "Rail", {-1.0f, 2.0f, 0.1f}, 0, {4.6f, 0.08f, 1}, &level), "rail", railMat);
    // The gate node keeps a scale of one and the panel carries the stretch, so the text beside it
    // is not distorted while both still follow the gate.
    SceneNode& gate = Node(s, "Gate", {-1.0f, 2.0f, 0}, 0, Vec3::One(), &level);
    auto& panel = Node(s, "Panel", {0, 0, 0}, 0, {2.6f, 0.6f, 0}, &gate).AddComponent<SpriteView>();
    panel.m_Color = {0.53f, 0.94f, 0.67f, 200.0f / 255.0f};
    WorldText(Node(s, "Value", {0, 0, 0}, 0, Vec3::One(), &gate), "X3", 0.46f, {2.6f, 0.6f});
    SceneNode& hidden = Node(s, "HiddenGate", {2.6f, -0.9f, 0}, 0, Vec3::One(), &level);
    Node(s, "Panel", {0, 0, 0}, 0, {1.4f, 0.5f, 0}, &hidden).AddComponent<SpriteView>().m_Color = {
        0, 1, 1, 200.0f / 255.0f};
    WorldText(Node(s, "Value", {0, 0, 0}, 0, Vec3::One(), &hidden), "????", 0.36f, {1.4f, 0.5f});

    // A saw.
    Mesh(Node(s, "Saw", {3.0f, 1.7f, 0}, 0, {1.3f, 1.3f, 1}, &level), "saw", sawMat);

    // A breakable wall.
    SceneNode& wall = Node(s, "BreakableWall", {-2.4f, -2.35f, 0}, 8, Vec3::One(), &level);
    // The same split as for the gate: the 8 degree tilt on the parent turns mesh and text
    // together, while the stretch stays on the mesh alone.
    SceneNode& wallMesh = Node(s, "Mesh", {0, 0, 0}, 0, {2.0f, 0.42f, 1}, &wall);
    Mesh(wallMesh, "box", breakable);
    wallMesh.AddComponent<HighlightFx>();
    motion.m_Flashes.push_back(wallMesh.GetComponent<HighlightFx>());
    WorldText(Node(s, "Text", {0, 0, 0}, 0, Vec3::One(), &wall), "-3", 0.34f, {2.0f, 0.42f});

    // Drawn lines: one finished, one still being drawn with its pencil at the end.
    const auto line = [&](const char* name, Vec3 a, Vec3 b) {
        SceneNode& n = Node(s, name, {0, 0, 0}, 0, Vec3::One(), &level);
        auto& curve = n.AddComponent<SplineCurve>();
        // The end points are given in world space, so they can be compared directly with the
        // positions of the pencil and balls.
        curve.SetControlPointWorld(0, a);
        curve.SetControlPointWorld(1, b);
        auto& mesh = n.AddComponent<SplineMesh>();
        mesh.m_Curve = &curve;
        mesh.m_Width = 0.16f;
        mesh.m_Material = &lineMat;
        return &n;
    };
    line("Line1", {3.9f, -1.9f, 0}, {1.6f, -3.3f, 0});
    line("Line2", {-4.0f, -0.3f, 0}, {0.3f, -2.0f, 0});
    // Sits on the second end point of Line2, and has to move with it. Its z of -6 brings it closer
    // to the camera at -10 than the line at 0.
    auto& pencilView =
        Node(s, "Pencil", {0.3f, -2.0f, -6}, 0, {0.9f, 0.9f, 1}, &level).AddComponent<SpriteView>();
    pencilView.m_Sprite = &pencil;
    pencilView.m_SortOrder = 10;
    line("Parked", {100, 100, 100}, {101, 101, 101}); // a line back in the pool draws nothing

    // Balls resting on the line and in the cup.
    const auto ball = [&](Vec3 at, int color) -> SceneNode& {
        SceneNode& n = Node(s, "Ball", at, 0, {0.3f, 0.3f, 1}, &level);
        n.SetTag("Ball");
        // The colour number wraps around the materials, so callers can pass a plain counter: 7
        // picks Ball1. It must not be negative, as the cast to an unsigned type would pick an
        // unrelated colour.
        Mesh(n, "circle", *balls[static_cast<std::size_t>(color) % balls.size()]);
        return n;
    };
    // Repeats the end points of Line2, so the resting balls must be updated when that line moves.
    const Vec2 lineStart{-4.0f, -0.3f}, lineEnd{0.3f, -2.0f};
    const Vec2 along = (lineEnd - lineStart) * (1.0f / Vec2::Distance(lineStart, lineEnd));
    // The line's direction turned a quarter counter-clockwise, which points upwards because the
    // line runs left to right.
    const Vec2 up{-along.y, along.x};
    for (int i = 0; i < 4; ++i) {
        // The 0.23 is half the ball's 0.3 scale plus half the line's 0.16 width, so the balls
        // touch the line without sinking in. The first one lands near (-3.17, -0.38), and the last
        // is 3.65 along a line about 4.62 long.
        const Vec2 p = lineStart + along * (0.8f + 0.95f * static_cast<float>(i)) + up * 0.23f;
        ball({p.x, p.y, 0}, i);
    }

    // The cup with its count, its star gauge and a burst of sparkles.
    SceneNode& cup = Node(s, "Cup", {0.2f, -5.55f, 0}, 0, Vec3::One(), &level);
    Mesh(Node(s, "Mesh", {0, 0, 0}, 0, {2.4f, 1.6f, 1}, &cup), "cup", cupMat);
    const Vec2 inCup[] = {{-0.55f, -0.5f},  {-0.2f, -0.55f}, {0.15f, -0.55f}, {0.5f, -0.5f},
                          {-0.37f, -0.22f}, {0.0f, -0.24f},  {0.33f, -0.2f}};
    // The bound equals the number of points in inCup, and the count label below is fixed text with
    // the same 7, so all three change together.
    for (int i = 0; i < 7; ++i) {
        SceneNode& n = ball({inCup[i].x, inCup[i].y, 0}, i + 2);
        n.SetParent(&cup);
    }
    WorldText(Node(s, "Count", {0, 0.3f, 0}, 0, Vec3::One(), &cup), "7/20", 0.5f, {2.0f, 0.6f});
    SceneNode& gauge = Node(s, "Stars", {0, 1.25f, 0}, 0, Vec3::One(), &cup);
    auto& fill = gauge.AddComponent<UiImage>();
    fill.m_WorldSpace = true;
    fill.m_WorldSize = {1.9f, 0.16f};
    fill.m_Color = kGold;
    fill.SetFillAmount(0.6f);
    // Places along the 1.9 wide bar, measured from its middle: (0.25 - 0.5) * 1.9 = -0.475, and
    // likewise 0.475 is three quarters and 0.95 the full end.
    const float starX[] = {-0.475f, 0.475f, 0.95f};
    for (int i = 0; i < 3; ++i) {
        auto& icon =
            Node(s, "Star", {starX[i], 0.02f, 0}, 0, {0.46f, 0.46f, 1}, &gauge).AddComponent<SpriteView>();
        icon.m_Sprite = &star;
        // Only the first star is gold, matching a fill of 0.6, which is past one quarter but short
        // of three quarters.
        icon.m_Color = i == 0 ? kGold : ColorRgba{0.55f, 0.6f, 0.8f, 1};
    }
    auto& sparkle = Node(s, "Sparkle", {0, 0.6f, 0}, 0, Vec3::One(), &cup).AddComponent<ParticleEffect>();
    sparkle.m_Count = 14;
    sparkle.m_Duration = 0.8f;
    sparkle.m_Speed = 1.6f;
    sparkle.m_Size = 0.12f;
    sparkle.m_Color = kGold;
    sparkle.m_Gravity = 2.0f;
    motion.m_Bursts.push_back(&sparkle);

    // The cannon: barrel, balls-left label on its base, aim preview.
    SceneNode& cannon = Node(s, "Cannon", kCannonAt, 0, Vec3::One(), &level);
    // Only the barrel is turned. The cannon node stays upright, so the label hung on it does not
    // inherit the 200 degrees.
    Mesh(Node(s, "Barrel", {0, 0, 0}, kCannonDegrees, {1.1f, 1.1f, 1}, &cannon), "cannon", cannonMat, 1);
    SceneNode& remaining = Node(s, "BallsRemaining", {0, 0, -0.5f}, 0, Vec3::One(), &cannon);
    remaining.SetWorldEuler({0, 180, 180});
    auto& badge = Node(s, "Badge", {0, 0, 0}, 0, {0.62f, 0.62f, 1}, &remaining).AddComponent<SpriteView>();
    badge.m_Sprite = &circle;
    badge.m_Color = {0.16f, 0.2f, 0.42f, 1};
    badge.m_SortOrder = 2;
    WorldText(Node(s, "Text", {0, 0, 0}, 0, Vec3::One(), &remaining), "15", 0.34f, {0.6f, 0.4f});

    const Vec2 dir = LaunchDirection(kCannonDegrees);
    // The barrel tip, about (0.32, 4.51), from which both the preview and the flying balls start.
    const Vec2 muzzle = Vec2{kCannonAt.x, kCannonAt.y} + dir * 0.95f;
    auto& aim = Node(s, "Trajectory", {0, 0, 0}, 0, Vec3::One(), &level).AddComponent<PolylineView>();
    aim.m_StartWidth = aim.m_EndWidth = 0.14f;
    aim.m_Material = &aimMat;
    // The factor 0.14 is the line width set above, so the dash scale, about 3.25, has to be
    // recomputed when the width changes.
    aimMat.SetMainTextureScale({1.0f / (0.14f * 2.2f), 1});
    aim.SetPositionCount(10);
    for (int i = 0; i < 10; ++i) {
        // Ten samples from t = 0 to 0.54, with the same arc formula as DemoMotion at the base
        // launch speed. The last point falls near (1.43, 0.03).
        const float t = 0.06f * static_cast<float>(i);
        aim.SetPosition(i, {muzzle.x + dir.x * kLaunchSpeed * t,
                            muzzle.y + dir.y * kLaunchSpeed * t - 0.5f * kGravity * t * t, 0});
    }

    // Balls in flight out of the cannon.
    for (int i = 0; i < flyingBalls; ++i) {
        // More than 12 balls fan out over 70 degrees instead of 24, which keeps a large crowd from
        // bunching in a narrow stream.
        const float spread = flyingBalls > 12 ? 70.0f : 24.0f;
        // Scatters the angles by remainders instead of random numbers, so each build gives the
        // same picture. For i = 1 and a spread of 24 this is (0.37 - 0.5) * 24 = -3.12 degrees.
        const float jitter = (static_cast<float>((i * 37) % 101) / 100.0f - 0.5f) * spread;
        // The remainder runs from 0 to 96, so the speed stays between 4.2 and 7.2; i = 1 gives
        // about 5.86.
        const float speed = kLaunchSpeed * (0.7f + 0.5f * static_cast<float>((i * 53) % 97) / 96.0f);
        const Vec2 v = LaunchDirection(kCannonDegrees + jitter) * speed;
        SceneNode& n = ball({muzzle.x, muzzle.y, 0}, i);
        auto& flash = n.AddComponent<HighlightFx>();
        // Every flying ball has the effect, but only each fifth is registered to flash: with 12
        // balls, numbers 0, 5 and 10.
        if (i % 5 == 0) motion.m_Flashes.push_back(&flash);
        // Offsets grow with i while the periods cycle through 0.8, 0.9 and 1.0 seconds, so the
        // balls are spread along their arcs. Ball 4 gets offset 0.412 and period 0.9.
        motion.m_Flights.push_back({&n, muzzle, v,
                                    0.09f * static_cast<float>(i) + 0.013f * static_cast<float>(i % 7),
                                    0.8f + 0.1f * static_cast<float>(i % 3)});
    }

    // The interface: level title, star count and a hint that fades in and out.
    SceneNode& ui = Node(s, "Canvas", {0, 0, 0});
    SceneNode& titleBack = Node(s, "LevelPill", {0, 0, 0}, 0, Vec3::One(), &ui);
    Element(titleBack, {0.5f, 1}, {0, -110}, {420, 110});
    titleBack.AddComponent<UiImage>().m_Color = {0.09f, 0.12f, 0.3f, 0.85f};
    ScreenText(Node(s, "Title", {0, 0, 0}, 0, Vec3::One(), &titleBack), "LEVEL 7", 64).m_Color = {1, 1, 1, 1};
    // Looks the node up by the name given on the line before; the result is dereferenced
    // unchecked, so the two names must match.
    Element(*titleBack.FindChild("Title"), {0.5f, 0.5f}, {0, 0}, {400, 100});

    SceneNode& coins = Node(s, "StarsPill", {0, 0, 0}, 0, Vec3::One(), &ui);
    Element(coins, {1, 1}, {-150, -110}, {230, 96});
    coins.AddComponent<UiImage>().m_Color = {0.09f, 0.12f, 0.3f, 0.85f};
    SceneNode& coinsText = Node(s, "Count", {0, 0, 0}, 0, Vec3::One(), &coins);
    Element(coinsText, {0.5f, 0.5f}, {0, 0}, {200, 90});
    // The space after the last escape is needed: a hex escape takes in all hex digits that follow,
    // so without it the 24 would become part of the escape.
    ScreenText(coinsText, "\xE2\x98\x85 24", 56, kGold);

    SceneNode& hint = Node(s, "Hint", {0, 0, 0}, 0, Vec3::One(), &ui);
    hint.AddComponent<OpacityGroup>().SetAlpha(0.9f);
    Element(hint, {0.5f, 0}, {0, 95}, {960, 100});
    ScreenText(hint, "Draw lines to guide the balls!", 54, {0.92f, 0.94f, 1, 1});
    return scene;
}

} // namespace brimful
