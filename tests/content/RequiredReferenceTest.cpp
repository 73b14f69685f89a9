#include "content/ContentFixture.h"

namespace brimful {
namespace {

class GateContentTest : public ContentLoaderTest {
protected:
    // A level whose only fault is its missing cannon, with a complete multiplier gate among its contents.
    static json LevelWithGate() {
        json level = Level();
        level["children"][2]["children"].push_back(json::parse(R"({
      "name": "Gate",
      "components": [{"type": "Shape2D", "m_Kind": "Box", "m_IsTrigger": true},
                     {"type": "Multiplier", "m_Value": 2, "m_Colors": ["#ff0000", "#00ff00"], "m_BallTemplate": "Cup",
                      "m_TextValue": "Contents/Gate/Text", "m_Sprite": "Contents/Gate/Panel",
                      "m_MultiplyAudioPlayer": "Contents/Gate/Sound"}],
      "children": [{"name": "Text", "components": [{"type": "TextLabel"}]},
                   {"name": "Panel", "components": [{"type": "SpriteView"}]},
                   {"name": "Sound", "components": [{"type": "SoundSource"},
                                                    {"type": "AudioPlayer", "m_AudioSource": "Contents/Gate/Sound"}]}]})"));
        return level;
    }
};

constexpr const char* kCannonFault =
    "levels/level-01.json: /components/0/m_Cannons: expected at least one cannon";
constexpr const char* kGate = "levels/level-01.json: /children/2/children/1/components/1/";

TEST_F(GateContentTest, ACompleteGateAddsNoFault) {
    Write("scenes/game.json", Scene());
    Write("levels/level-01.json", LevelWithGate());
    EXPECT_EQ(Faults(), std::vector<std::string>{kCannonFault});
}

// Every reference a gate uses is required: a level that leaves one out is refused where it is, so
// the gate never checks for it while it plays.
TEST_F(GateContentTest, AGateMissingAReferenceItNeedsIsRefusedWithFileAndPath) {
    const std::pair<const char*, const char*> required[] = {
        {"m_TextValue", "expected a path to a node with a TextLabel, got nothing"},
        {"m_Sprite", "expected a path to a node with a SpriteView, got nothing"},
        {"m_MultiplyAudioPlayer", "expected a path to a node with a AudioPlayer, got nothing"},
        {"m_BallTemplate", "expected a template name, got nothing"},
    };
    Write("scenes/game.json", Scene());
    for (const auto& [field, expected] : required) {
        json level = LevelWithGate();
        level["children"][2]["children"][1]["components"][1].erase(field);
        Write("levels/level-01.json", level);
        EXPECT_EQ(Faults(),
                  (std::vector<std::string>{std::string(kGate) + field + ": " + expected, kCannonFault}))
            << field;
    }
}

} // namespace
} // namespace brimful
