/*
 * Checks a built scene for faults that only show when several objects are looked at together, and
 * adds each one to a ContentReport with its file and path. Check runs a series of independent
 * passes, so one fault does not hide those of later passes. Most passes go through ForEach, which
 * finds the components of one type and pairs each with the origin recorded for it. The helpers
 * above Check cover empty references, the HUD's bands and the wording of hints. Nodes have to be
 * built and their fields bound beforehand, since the passes read the finished pointers and lists.
 */
#include "content/GameContentRules.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cannons/BallsManager.h"
#include "cannons/Cannon.h"
#include "content/PieceExtents.h"
#include "levels/Chapters.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "look/LookNameRule.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSynthesizer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/ui/TextLabel.h"
#include "screens/DrawLineTutorial.h"
#include "screens/ShootingTutorial.h"
#include "screens/ShopItem.h"
#include "screens/ShopUI.h"
#include "screens/TutorialCanvasUI.h"

namespace brimful {

namespace {

// References that may be left empty; every other reference must name something.
const std::set<std::string, std::less<>> kOptionalReferences{
    "HitFeedback.m_Flash",       "HitFeedback.m_Sound",   "InputDetector.m_TapObject",
    "OneWayGate.m_PassFeedback", "Portal.m_ExitFeedback", "UiButton.m_ClickSound",
};

// Reports every reference field of a component that names nothing.
class EmptyReferenceFinder : public FieldVisitor {
public:
    // Keeps references to the origin and the report, so a finder must not outlive them; Check
    // makes a fresh one on the stack for each component.
    EmptyReferenceFinder(std::string_view type, const ContentOrigin& origin, ContentReport& report)
        : m_Type(type), m_Origin(origin), m_Report(report) {}
    void Visit(std::string_view name, SceneNode*& v) override { Require(name, v != nullptr, "a node path"); }
    void Visit(std::string_view name, Prefab*& v) override { Require(name, v != nullptr, "a template name"); }
    void Visit(std::string_view name, RenderMaterial*& v) override {
        Require(name, v != nullptr, "a material name");
    }
    // Entries are judged one by one, so a list with no entries passes. Lists that must not be
    // empty need a rule of their own, as Check has for a level's cups and cannons.
    void Visit(std::string_view name, std::vector<SceneNode*>& v) override {
        for (SceneNode* n : v) Require(name, n != nullptr, "node paths");
    }
    void VisitComponent(std::string_view name, std::string_view type, IsA, Component*& v) override {
        Require(name, v != nullptr, "a path to a node with a " + std::string(type));
    }
    void VisitComponents(std::string_view name, std::string_view type, IsA,
                         std::vector<Component*>& v) override {
        for (Component* c : v) Require(name, c != nullptr, "paths to nodes with a " + std::string(type));
    }

private:
    // The exemption key is the type and field joined by a dot, for example
    // "UiButton.m_ClickSound". Renaming either one without changing kOptionalReferences makes the
    // field required again.
    void Require(std::string_view name, bool ok, const std::string& expected) {
        if (ok || kOptionalReferences.count(std::string(m_Type) + "." + std::string(name))) return;
        m_Report.Add(m_Origin.file, m_Origin.path + "/" + std::string(name),
                     "expected " + expected + ", got nothing");
    }
    std::string_view m_Type;
    const ContentOrigin& m_Origin;
    ContentReport& m_Report;
};

// Gives two decimals, so 6.7 reads "6.70". The buffer size bounds the write: a longer number is
// cut short instead of running over the end.
std::string Rounded(float y) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(y));
    return text;
}

// Every cannon, cup and gate of a level keeps out of the HUD's bands, with its counts and labels.
void CheckHudBands(const Level& level, const ContentOrigins& origins, ContentReport& report) {
    for (const PieceExtents::Piece& piece : PieceExtents::Of(level)) {
        // The comparisons are strict, so a piece that just touches a band's edge passes. A cup
        // drawn from y -7.20 to -5.00 is low, because it goes below -7.05, and the message names
        // -7.20.
        const bool high = piece.box.max.y > GameContentRules::kHudBandTop;
        const bool low = piece.box.min.y < GameContentRules::kHudBandBottom;
        if (!high && !low) continue;
        // Origins are looked up by component address. A component with no recorded origin is still
        // reported, under "(scene)" with an empty path.
        const auto it = origins.find(piece.component);
        const ContentOrigin origin = it == origins.end() ? ContentOrigin{"(scene)", ""} : it->second;
        // A piece that reaches into both bands gets a single report, the one for the top; the
        // lower one shows up once the top is corrected.
        const std::string message =
            high ? "expected the " + std::string(piece.kind) + " to be drawn below the HUD's band at y " +
                       Rounded(GameContentRules::kHudBandTop) + ", it reaches y " + Rounded(piece.box.max.y)
                 : "expected the " + std::string(piece.kind) + " to be drawn above the HUD's band at y " +
                       Rounded(GameContentRules::kHudBandBottom) + ", it reaches y " +
                       Rounded(piece.box.min.y);
        report.Add(origin.file, origin.path, message);
    }
}

std::string ExpectedWording(std::string_view got) {
    std::string message = "expected a hint worded as one of";
    for (const std::string_view wording : GameContentRules::kInstructionWordings)
        message.append(" \"").append(wording).append("\"");
    return message.append(", got \"").append(got).append("\"");
}

// Every text under a hint's node reads one of the instruction wordings.
void CheckWording(const SceneNode* hint, const ContentOrigin& o, const char* field, ContentReport& report) {
    // A hint that is not set has no text to judge, so it passes here.
    if (hint == nullptr) return;
    std::vector<TextLabel*> labels;
    hint->GetComponentsInChildren(labels);
    const auto& wordings = GameContentRules::kInstructionWordings;
    // The match is exact, including case and spaces: "HOLD TO FIRE" passes, while "Hold to fire"
    // and an empty label are both reported.
    for (const TextLabel* label : labels)
        if (std::find(wordings.begin(), wordings.end(), label->Text()) == wordings.end())
            report.Add(o.file, o.path + "/" + field, ExpectedWording(label->Text()));
}

// T appears in no parameter that could deduce it, so callers spell it out. The fallback origin is
// static because the check receives a reference, and this way it never refers to a temporary.
template <class T> void ForEach(Scene& scene, const ContentOrigins& origins, auto&& check) {
    std::vector<T*> all;
    scene.FindComponents(all);
    static const ContentOrigin kUnknown{"(scene)", ""};
    for (T* c : all) {
        auto it = origins.find(c);
        check(*c, it == origins.end() ? kUnknown : it->second);
    }
}

} // namespace

void GameContentRules::Check(Scene& scene, const ContentOrigins& origins, ContentReport& report) {
    // A component's own limits are stated beside its fields; these are the rules that join objects.
    auto fault = [&report](const ContentOrigin& o, const char* field, const std::string& message) {
        // Field faults end in the field's name, the same form EmptyReferenceFinder uses, so both
        // kinds read alike in the report.
        report.Add(o.file, o.path + "/" + field, message);
    };
    ForEach<Component>(scene, origins, [&](Component& c, const ContentOrigin& o) {
        EmptyReferenceFinder finder(c.TypeName(), o, report);
        c.Describe(finder);
    });
    CheckGameLookNames(scene, origins, report);
    ForEach<Level>(scene, origins, [&](Level& l, const ContentOrigin& o) {
        if (l.m_Cups.empty()) fault(o, "m_Cups", "expected at least one cup");
        if (l.m_Cannons.empty()) fault(o, "m_Cannons", "expected at least one cannon");
        CheckHudBands(l, origins, report);
    });
    ForEach<BallsManager>(scene, origins, [&](BallsManager& b, const ContentOrigin& o) {
        // Pointers are collected in a set, so it counts different materials, not entries: the same
        // material listed three times counts as one and fails.
        std::set<const RenderMaterial*> distinct(b.m_RainbowsMat.begin(), b.m_RainbowsMat.end());
        if (distinct.size() < 2) fault(o, "m_RainbowsMat", "expected at least two different materials");
    });
    ForEach<ShopUI>(scene, origins, [&](ShopUI& shop, const ContentOrigin& o) {
        std::set<int> ids;
        // The insert fails when the id is already in the set. Ids 1, 2, 2 give one report at the
        // third item, and a style listed three times gives two. The set belongs to one shop, so
        // separate shops may share ids.
        for (const ShopItem* item : shop.m_Items)
            if (item && !ids.insert(item->m_StyleId).second)
                fault(o, "m_Items",
                      "expected every style id once, got " + std::to_string(item->m_StyleId) + " twice");
    });
    ForEach<DrawLineTutorial>(scene, origins, [&](DrawLineTutorial& t, const ContentOrigin& o) {
        // The null test only guards the access to the cannons; a tutorial without a level passes
        // this rule.
        if (t.m_Level && t.m_Level->m_Cannons.empty())
            fault(o, "m_Level", "expected a level with at least one cannon");
    });
    ForEach<ShootingTutorial>(scene, origins, [&](ShootingTutorial& t, const ContentOrigin& o) {
        if (t.m_Level && t.m_Level->m_Cannons.empty())
            fault(o, "m_Level", "expected a level with at least one cannon");
        CheckWording(t.m_TutPanel, o, "m_TutPanel", report);
    });
    ForEach<DrawLineTutorial>(scene, origins, [&](DrawLineTutorial& t, const ContentOrigin& o) {
        CheckWording(t.m_PressToShootParent, o, "m_PressToShootParent", report);
    });
    ForEach<TutorialCanvasUI>(scene, origins, [&](TutorialCanvasUI& t, const ContentOrigin& o) {
        CheckWording(t.m_Panel, o, "m_Panel", report);
    });
    ForEach<Cannon>(scene, origins, [&](Cannon& c, const ContentOrigin& o) {
        CheckWording(c.m_TapRemainderGO, o, "m_TapRemainderGO", report);
    });
    // Two levels saving their bests under one number would share them.
    ForEach<LevelsManager>(scene, origins, [&](LevelsManager& m, const ContentOrigin& o) {
        // Each pair is compared once, with j below i, and levels are numbered from 1 in the
        // message. Slots 4, 7, 4 match at j = 0 and i = 2, giving "levels 1 and 3 both under 4".
        // Three levels on one slot give three reports.
        const std::vector<int> slots = m.SaveSlots();
        for (std::size_t i = 0; i < slots.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (slots[i] == slots[j])
                    fault(o, "m_Levels",
                          "expected levels that save their bests under different numbers, got levels " +
                              std::to_string(j + 1) + " and " + std::to_string(i + 1) + " both under " +
                              std::to_string(slots[i]) + " (LevelSaveSlot)");
    });
    // Every level is in a chapter, and no chapter reaches past the last level.
    const LevelsManager* levels = scene.FindComponent<LevelsManager>();
    // Comparing the two level counts covers both directions: with 30 levels, chapters up to 28
    // leave two levels out, and chapters up to 32 reach past the end. Having no levels manager or
    // no chapters at all is accepted.
    ForEach<Chapters>(scene, origins, [&](Chapters& c, const ContentOrigin& o) {
        if (levels == nullptr || c.Count() == 0 || c.LevelCount() == levels->LevelCount()) return;
        fault(o, "m_Chapters",
              "expected chapters that end at the last of the levels manager's " +
                  std::to_string(levels->LevelCount()) + " levels, got chapters up to level " +
                  std::to_string(c.LevelCount()));
    });
}

std::unique_ptr<SoundClip> GameContentRules::MakeClip(const std::string& name, const nlohmann::json& recipe) {
    return SoundSynthesizer::Make(name, recipe);
}

} // namespace brimful
