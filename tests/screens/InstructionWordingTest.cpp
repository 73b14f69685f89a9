#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameContentRules.h"
#include "platform/ContentReport.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "progress/GameSceneFixture.h"
#include "screens/ShootingTutorial.h"
#include "screens/TutorialCanvasUI.h"

namespace brimful {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class InstructionWordingTest : public testing::GameSceneFixture {
protected:
    // The faults the game's rules find in a scene whose tutorial hint and overlay read as given.
    std::vector<std::string> FaultsFor(const std::string& hint, const std::string& overlay) {
        auto& shooting = Add<ShootingTutorial>("Tutorial");
        shooting.m_TutPanel = &Node("Hint", &shooting.Node());
        shooting.m_TutPanel->AddComponent<TextLabel>().SetText(hint);
        auto& canvas = Add<TutorialCanvasUI>("Overlay");
        canvas.m_Panel = &Node("Panel", &canvas.Node());
        Label("Text", canvas.m_Panel).SetText(overlay);
        ContentReport report;
        GameContentRules::Check(GetScene(), ContentOrigins{}, report);
        std::vector<std::string> faults;
        for (const auto& fault : report.Faults())
            if (report.Format(fault).find("worded") != std::string::npos)
                faults.push_back(report.Format(fault));
        return faults;
    }
};

TEST_F(InstructionWordingTest, TheOneWordingsPass) {
    EXPECT_TRUE(FaultsFor("DRAW A LINE, THEN HOLD TO FIRE", "HOLD TO FIRE").empty());
}

TEST_F(InstructionWordingTest, AnotherWordingOfTheSameInstructionIsAFaultAtItsField) {
    const auto faults = FaultsFor("HOLD ANYWHERE TO FIRE", "DRAW LINES, THEN HOLD TO FIRE");
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_NE(faults[0].find("m_TutPanel"), std::string::npos) << faults[0];
    EXPECT_NE(faults[0].find("HOLD ANYWHERE TO FIRE"), std::string::npos) << faults[0];
    EXPECT_NE(faults[1].find("m_Panel"), std::string::npos) << faults[1];
}

// A node's list under the key, or an empty one (the reference stays valid).
const json& ListOf(const json& node, const char* key) {
    static const json kNone = json::array();
    return node.contains(key) ? node.at(key) : kNone;
}

// Every text in a node and below it.
void TextsIn(const json& node, std::vector<std::string>& texts) {
    for (const json& c : ListOf(node, "components"))
        if (c.value("type", "") == "TextLabel") texts.push_back(c.value("m_Text", ""));
    for (const json& child : ListOf(node, "children")) TextsIn(child, texts);
}

// The node carrying a component of the type, or null.
const json* NodeWith(const json& node, const std::string& type) {
    for (const json& c : ListOf(node, "components"))
        if (c.value("type", "") == type) return &node;
    for (const json& child : ListOf(node, "children"))
        if (const json* found = NodeWith(child, type)) return found;
    return nullptr;
}

// A level whose hint shows from its start says to draw a line when its stored solution draws one:
// firing first cannot win it.
TEST(LevelHints, AHintShownAtTheStartAsksForALineWhereTheStoredSolutionDrawsOne) {
    const fs::path root = BRIMFUL_TEST_CONTENT_DIR;
    int hinted = 0;
    for (const auto& entry : fs::directory_iterator(root / "levels")) {
        const json level = json::parse(std::ifstream(entry.path()));
        const json* tutorial = NodeWith(level, "ShootingTutorial");
        if (tutorial == nullptr) continue;
        ++hinted;
        const json solution = json::parse(std::ifstream(root / "solutions" / entry.path().filename()));
        bool draws = false;
        for (const json& step : solution["steps"]) draws = draws || step.contains("stroke");
        std::vector<std::string> texts;
        TextsIn(*tutorial, texts);
        ASSERT_FALSE(texts.empty()) << entry.path();
        for (const std::string& text : texts)
            EXPECT_EQ(text.rfind("DRAW A LINE", 0) == 0, draws) << entry.path().filename() << ": " << text;
    }
    EXPECT_GE(hinted, 1);
}

} // namespace
} // namespace brimful
