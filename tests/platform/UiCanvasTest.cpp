/*
 * Checks where a canvas puts its elements on the screen and which of them a touch at a point
 * reaches. The fixture starts a scene and adds elements with a rectangle and an order; the tests
 * then ask for the hits at chosen points while changing clipping, opacity and what is enabled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

namespace brimful {
namespace {

class UiCanvasTest : public ::testing::Test {
protected:
    UiCanvasTest() { m_Scene.Start(); }
    // Each element gets a root node of its own, so no element clips or hides another unless a test
    // builds the tree itself.
    UiElement& Add(Vec2 anchor, Vec2 offset, Vec2 size, int order = 0) {
        UiElement& e = m_Scene.CreateNode("e").AddComponent<UiElement>();
        e.m_Rect = {anchor, offset, size};
        e.m_Order = order;
        return e;
    }
    std::vector<UiElement*> Hits(Vec2 p) {
        std::vector<UiElement*> out{nullptr, nullptr}; // stale entries are cleared
        m_Scene.Get<UiCanvas>().Raycast(p, out);
        return out;
    }
    Engine m_Engine;
    Scene m_Scene{m_Engine, "ui"};
};

TEST_F(UiCanvasTest, PlacesElementsByAnchorAndScalesTheReferenceToTheScreen) {
    UiCanvas& canvas = m_Scene.Get<UiCanvas>();
    canvas.SetScreenSize({540, 1200});
    canvas.SetReferenceResolution({1080, 1920}); // the width limits: half size
    UiElement& corner = Add({1, 1}, {-100, -100}, {200, 200});
    Vec2 min, size;
    // The anchor (1,1) is the corner (540,1200). At half size the offset is -50, which puts the
    // centre at (490,1150), and the size is 100, so the rectangle starts at (440,1100).
    canvas.ScreenRect(corner, min, size);
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    EXPECT_EQ(min, (Vec2{440, 1100}));
    EXPECT_EQ(size, (Vec2{100, 100}));
    EXPECT_EQ(Hits({445, 1195}), (std::vector<UiElement*>{&corner}));
    EXPECT_TRUE(Hits({435, 1150}).empty());
}

TEST_F(UiCanvasTest, ReturnsTheTargetsUnderThePointTopmostFirst) {
    UiElement& low = Add({0.5f, 0.5f}, {}, {400, 400}, 0);
    UiElement& high = Add({0.5f, 0.5f}, {}, {100, 100}, 5);
    UiElement& lowToo = Add({0.5f, 0.5f}, {}, {400, 400}, 0);
    UiElement& mid = Add({0.5f, 0.5f}, {}, {400, 400}, 2);
    Add({0.5f, 0.5f}, {}, {400, 400}, 9).m_RaycastTarget = false;
    Add({0.5f, 0.5f}, {}, {400, 400}, 9).SetEnabled(false);
    // A higher order comes first, and among equal orders the element added first does. The two
    // with order 9 would lead the list if they counted.
    EXPECT_EQ(Hits({540, 960}), (std::vector<UiElement*>{&high, &mid, &low, &lowToo}));
    // 150 to the side is outside the small element, which reaches 50 from the centre, but inside
    // the others, which reach 200.
    EXPECT_EQ(Hits({540 + 150, 960}), (std::vector<UiElement*>{&mid, &low, &lowToo}));
    high.Node().SetActive(false);
    EXPECT_EQ(Hits({540, 960}), (std::vector<UiElement*>{&mid, &low, &lowToo}));
}

// A bar slid out of the panel that clips it, as the settings bar is while closed: its button is not
// drawn, so it takes no touch, on the panel or past it.
TEST_F(UiCanvasTest, AnElementOutsideTheRectangleThatClipsItTakesNoTouch) {
    UiElement& panel = Add({0.5f, 0.5f}, {}, {400, 200});
    panel.m_ClipChildren = true;
    SceneNode& bar = m_Scene.CreateNode("bar", &panel.Node());
    UiElement& barElement = bar.AddComponent<UiElement>();
    barElement.m_Rect = {{0.5f, 0.5f}, {0, 0}, {400, 200}};
    SceneNode& buttonNode = m_Scene.CreateNode("button", &bar);
    UiElement& button = buttonNode.AddComponent<UiElement>();
    button.m_Rect = {{0.5f, 0.5f}, {0, 0}, {100, 100}};
    button.m_Order = 3;
    EXPECT_EQ(Hits({540, 960}), (std::vector<UiElement*>{&button, &panel, &barElement}));
    bar.SetLocalPosition({0, 300, 0}); // closed: slid above the panel
    // The button's centre has moved up to 1260, while the panel ends at 960 + 100 = 1060.
    EXPECT_TRUE(Hits({540, 1260}).empty());
    EXPECT_EQ(Hits({540, 960}), (std::vector<UiElement*>{&panel}));
    bar.SetLocalPosition({0, 120, 0}); // half open: only the part inside the panel is shown
    // The button now spans 1030 to 1130 and the panel still ends at 1060. The point 1040 lies in
    // both; 1110 lies on the button but past the panel.
    EXPECT_EQ(Hits({540, 1040}), (std::vector<UiElement*>{&button, &panel, &barElement}));
    EXPECT_TRUE(Hits({540, 1110}).empty());
}

TEST_F(UiCanvasTest, AnElementUnderAFullyTransparentGroupTakesNoTouch) {
    UiElement& panel = Add({0.5f, 0.5f}, {}, {400, 400});
    OpacityGroup& group = panel.Node().AddComponent<OpacityGroup>();
    SceneNode& child = m_Scene.CreateNode("child", &panel.Node());
    UiElement& button = child.AddComponent<UiElement>();
    button.m_Rect = {{0.5f, 0.5f}, {0, 0}, {100, 100}};
    button.m_Order = 1;
    const struct {
        float alpha;
        bool enabled;
        bool hit;
    } cases[] = {{1, true, true}, {0.05f, true, true}, {0, true, false}, {-1, true, false}, {0, false, true}};
    for (const auto& c : cases) {
        group.SetAlpha(c.alpha);
        group.SetEnabled(c.enabled);
        SCOPED_TRACE("alpha " + std::to_string(c.alpha) + (c.enabled ? "" : " (group off)"));
        EXPECT_EQ(Hits({540, 960}),
                  c.hit ? (std::vector<UiElement*>{&button, &panel}) : std::vector<UiElement*>{});
    }
}

} // namespace
} // namespace brimful
