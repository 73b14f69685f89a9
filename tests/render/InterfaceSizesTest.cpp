/*
 * Measures buttons and texts of the booted game at several phone screen sizes and fails where one
 * falls below a minimum in CSS pixels. SetUp loads the font atlas, boots level 1, then fits the
 * viewport and canvas to the phone, and that must come before anything is measured. Button sizes
 * come from canvas rectangles divided by the pixel ratio; text sizes come from the font size
 * scaled to CSS pixels and then shrunk to the label's box. Portrait phones run the general checks,
 * while landscape ones run only the check of the turn-upright notice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RealGameFixture.h"
#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "platform/ContentReport.h"
#include "platform/Random.h"
#include "platform/TextBuffer.h"
#include "platform/gl/FrameBuilder.h"
#include "platform/gl/GlyphAtlas.h"
#include "platform/gl/PlayfieldViewport.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/NameGenerator.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

namespace brimful {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kMinTargetCss = 48; // a fingertip
constexpr float kMinTextCss = 12;

// A phone screen: CSS pixels and device pixels per CSS pixel.
struct PhoneCase {
    // Becomes the last part of the test's name, so it must be unique within its list and hold only
    // letters, digits or underscores.
    const char* name;
    Vec2 css;
    float ratio;
};

// Every button and every screen text of the game scene, shown or not, as large as it is drawn on
// the phone: screens added later are measured without being named here.
class InterfaceSizesTest : public ::testing::TestWithParam<PhoneCase>, protected RealGameFixture {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_Atlas.Load(kFont, error)) << error;
        ASSERT_NO_FATAL_FAILURE(BootRealGame(1));
        // The drawable is in device pixels: 360x640 at ratio 3 gives 1080x1920.
        const Vec2Int drawable{static_cast<int>(std::lround(GetParam().css.x * GetParam().ratio)),
                               static_cast<int>(std::lround(GetParam().css.y * GetParam().ratio))};
        PlayfieldViewport::Apply(GetScene(), PlayfieldViewport::Fill(drawable));
        // The canvas needs the same ratio as the drawable above, since the text checks read their
        // CSS pixels per unit from it.
        GetScene().Get<UiCanvas>().SetPixelsPerCssPixel(GetParam().ratio);
    }
    Scene& GetScene() { return *m_Runtime->GetEngine().CurrentScene(); }
    // Names a node in failure messages by walking up to the root and putting each parent in front:
    // "Name", then "Row0/Name", then "List/Row0/Name".
    static std::string PathOf(const SceneNode& node) {
        std::string path = node.Name();
        for (const SceneNode* n = node.Parent(); n != nullptr; n = n->Parent()) path = n->Name() + "/" + path;
        return path;
    }
    // Dividing by the ratio turns device pixels into CSS pixels: at ratio 3 a button 144 pixels
    // wide is 48 CSS pixels, just enough to pass.
    Vec2 CssSize(const UiElement& element) {
        Vec2 min, size;
        GetScene().Get<UiCanvas>().ScreenRect(element, min, size);
        return size * (1.0f / GetParam().ratio);
    }

    GlyphAtlas m_Atlas;
};

TEST_P(InterfaceSizesTest, EveryButtonIsAFingertipWide) {
    std::vector<UiButton*> buttons;
    GetScene().FindComponents(buttons);
    int measured = 0;
    for (const UiButton* button : buttons) {
        // A button with no click handler, or one that takes no touches, is no target for a finger
        // and may be smaller.
        if (button->m_OnClick.Empty() || !button->m_RaycastTarget) continue;
        const Vec2 size = CssSize(*button);
        EXPECT_GE(size.x, kMinTargetCss) << PathOf(button->Node());
        EXPECT_GE(size.y, kMinTargetCss) << PathOf(button->Node());
        ++measured;
    }
    // Without this count the test would pass on a scene where no button was found or all were
    // skipped.
    EXPECT_GT(measured, 20) << "the game's buttons were found";
}

TEST_P(InterfaceSizesTest, EveryScreenTextIsReadable) {
    std::vector<TextLabel*> labels;
    GetScene().FindComponents(labels);
    const float cssPerUnit = GetScene().Get<UiCanvas>().CssPixelsPerUnit();
    int measured = 0;
    for (const TextLabel* label : labels) {
        if (label->m_WorldSpace) continue;
        const auto* element = label->Node().GetComponent<UiElement>();
        if (element == nullptr) continue;
        // Scaling on the node or its parents changes the drawn size too: a font of 20 CSS pixels
        // under a scale of 0.5 counts as 10 and fails.
        const float nodeScale = label->Node().WorldScale().x;
        const float fontCss = label->m_FontSize * cssPerUnit * nodeScale;
        // The authored size, and what is left of it once the text shrinks to fit its box.
        EXPECT_GE(fontCss, kMinTextCss) << PathOf(label->Node());
        // An empty label has nothing to fit, but its authored size is still checked above and it
        // still counts as measured.
        if (!label->Text().empty()) {
            const Vec2 box = CssSize(*element);
            EXPECT_GE(FrameBuilder::FittedFontPixels(m_Atlas, label->Text(), fontCss, box), kMinTextCss)
                << PathOf(label->Node()) << " '" << label->Text() << "'";
        }
        ++measured;
    }
    EXPECT_GT(measured, 40) << "the game's texts were found";
}

TEST_P(InterfaceSizesTest, EveryNameTheLeaderboardCanShowIsReadableInItsRow) {
    // Only the box of the first row is measured, so the result carries over to other rows just as
    // far as they share its size. The path must follow any renaming in the scene.
    const SceneNode* name = GetScene().FindPath("Screens/Win/Panel/Board/View/List/Row0/Name");
    ASSERT_NE(name, nullptr);
    const TextLabel& label = *name->GetComponent<TextLabel>();
    const Vec2 box = CssSize(*name->GetComponent<UiElement>());
    const float fontCss = label.m_FontSize * GetScene().Get<UiCanvas>().CssPixelsPerUnit();
    // The fixed seed keeps the sample of 4000 names the same from run to run, so a failure can be
    // repeated.
    Random random(7);
    NameGenerator names(random);
    TextBuffer buffer;
    // Starts at the unshrunk size, so if every name fits, the final check still tests the authored
    // size and the name stays empty.
    float smallest = fontCss;
    std::string smallestName;
    for (int i = 0; i < 4000; ++i) {
        names.AppendRandomName(buffer.Clear());
        const float height = FrameBuilder::FittedFontPixels(m_Atlas, buffer.View(), fontCss, box);
        if (height < smallest) {
            smallest = height;
            // Copied because the buffer is cleared and reused for the next name.
            smallestName = std::string(buffer.View());
        }
    }
    EXPECT_GE(smallest, kMinTextCss) << smallestName;
}

INSTANTIATE_TEST_SUITE_P(Phones, InterfaceSizesTest,
                         ::testing::Values(PhoneCase{"Small360x640", {360, 640}, 3},
                                           PhoneCase{"Tall390x844", {390, 844}, 3},
                                           PhoneCase{"TwentyByNine360x800", {360, 800}, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A phone on its side asks to be turned upright, in words that are readable there.
class LandscapeNoticeSizesTest : public InterfaceSizesTest {};

// A separate suite, so the landscape sizes run this test alone and not the portrait checks
// inherited with the fixture. One frame runs after SetUp has applied the landscape viewport,
// before the notice is looked up.
TEST_P(LandscapeNoticeSizesTest, TheNoticeToTurnThePhoneIsShownAndReadable) {
    m_Session->Frame();
    const SceneNode* notice = GetScene().FindPath("Screens/Upright/Panel");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->ActiveInHierarchy());
    std::vector<TextLabel*> labels;
    notice->GetComponentsInChildren(labels);
    ASSERT_FALSE(labels.empty());
    const float cssPerUnit = GetScene().Get<UiCanvas>().CssPixelsPerUnit();
    for (const TextLabel* label : labels) {
        const Vec2 box = CssSize(*label->Node().GetComponent<UiElement>());
        EXPECT_GE(FrameBuilder::FittedFontPixels(m_Atlas, label->Text(), label->m_FontSize * cssPerUnit, box),
                  kMinTextCss)
            << PathOf(label->Node());
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, LandscapeNoticeSizesTest,
                         ::testing::Values(PhoneCase{"Landscape844x390", {844, 390}, 3},
                                           PhoneCase{"Landscape640x360", {640, 360}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brimful
