/*
 * Measures how far the ball colours stand out from what lies behind them, using the contrast ratio
 * of relative luminance. Two helpers turn colours into luminance and ratio, and a test pins them
 * to known values. The main test then loads the real game scene, gathers ball colours from the
 * ball manager, the colour changer and the shop, and compares each with each ground, so a new
 * colour in the content is covered without a change here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cannons/BallsManager.h"
#include "content/GameComponents.h"
#include "content/GameContentRules.h"
#include "pieces/RandomColorChanger.h"
#include "platform/ContentReport.h"
#include "platform/Engine.h"
#include "platform/content/ContentLoader.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/AssetLibrary.h"
#include "platform/render/RenderMaterial.h"
#include "platform/scene/Scene.h"
#include "screens/ShopItem.h"

namespace brimful {
namespace {

// The relative luminance of a colour given in sRGB.
double Luminance(ColorRgba c) {
    // Undoes the sRGB curve, which is a straight line near black and a power above it. Luminance
    // adds up light, so the weights below apply only to these linear values.
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The weights sum to 1, so white has luminance 1 and black 0. Alpha is not taken into account.
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

// The lighter colour goes on top, so the order of the arguments does not matter and the result is
// at least 1. The 0.05 keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
double ContrastRatio(ColorRgba a, ColorRgba b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ContrastRatio, MatchesTheKnownRatios) {
    EXPECT_NEAR(ContrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio({0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}), 1.0, 1e-9);
    // #777777 on white is the usual borderline 4.48:1.
    const float grey = 0x77 / 255.0f;
    EXPECT_NEAR(ContrastRatio({grey, grey, grey, 1}, {1, 1, 1, 1}), 4.48, 0.01);
}

// Every colour a ball can take in the shipped game stands out by luminance alone (at least 3:1)
// against the background and the inside of a cup, so players who cannot tell hues apart still see
// every ball.
TEST(BallContrast, EveryBallColourStandsOutFromTheBackgroundAndTheCupsInside) {
    ContentLoader loader(GameComponents(), BRIMFUL_TEST_CONTENT_DIR);
    loader.SetRules(&GameContentRules::Check);
    loader.SetClipMaker(&GameContentRules::MakeClip);
    ContentReport report;
    Engine engine;
    std::unique_ptr<Scene> scene = loader.LoadScene(engine, "scenes/game.json", report);
    ASSERT_NE(scene, nullptr);

    struct Named {
        std::string name;
        ColorRgba color;
    };
    std::vector<Named> balls;
    const auto* manager = scene->FindComponent<BallsManager>();
    ASSERT_NE(manager, nullptr);
    balls.push_back({manager->m_BallMat->Name(), manager->m_BallMat->GetColor("_BaseColor")});
    for (const RenderMaterial* rainbow : manager->m_RainbowsMat)
        balls.push_back({rainbow->Name(), rainbow->GetColor("_BaseColor")});
    const auto* changer = scene->FindComponent<RandomColorChanger>();
    ASSERT_NE(changer, nullptr);
    for (const ColorRgba c : changer->m_PossibleColorsBalls) balls.push_back({"a level's ball colour", c});
    std::vector<ShopItem*> items;
    scene->FindComponents(items);
    for (const ShopItem* item : items)
        if (item->Kind() == ShopKind::Ball)
            balls.push_back({"ball style " + std::to_string(item->m_StyleId), item->m_Color});
    // Guards against a pass with hardly anything compared, should one of the sources come up
    // empty.
    ASSERT_GE(balls.size(), 10u);

    const RenderMaterial* cupInside = scene->Get<AssetLibrary>().FindMaterial("CupInside");
    ASSERT_NE(cupInside, nullptr);
    const Named grounds[] = {{"the background's top", GlRenderer::kBackgroundTop},
                             {"the background's bottom", GlRenderer::kBackgroundBottom},
                             {"a cup's inside", cupInside->GetColor("_BaseColor")}};
    for (const Named& ball : balls)
        for (const Named& ground : grounds)
            EXPECT_GE(ContrastRatio(ball.color, ground.color), 3.0) << ball.name << " on " << ground.name;
}

} // namespace
} // namespace brimful
