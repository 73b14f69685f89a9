#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

namespace brimful {
namespace {

class UiCanvasTest : public ::testing::Test {
protected:
    UiCanvasTest() { m_Scene.Start(); }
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
    EXPECT_EQ(Hits({540, 960}), (std::vector<UiElement*>{&high, &mid, &low, &lowToo}));
    EXPECT_EQ(Hits({540 + 150, 960}), (std::vector<UiElement*>{&mid, &low, &lowToo}));
    high.Node().SetActive(false);
    EXPECT_EQ(Hits({540, 960}), (std::vector<UiElement*>{&mid, &low, &lowToo}));
}

} // namespace
} // namespace brimful
