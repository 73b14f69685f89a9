#include "content/GameContentRules.h"

#include <set>
#include <string_view>

#include "cannons/AudioPlayer.h"
#include "cannons/BallsManager.h"
#include "cannons/Cannon.h"
#include "core/CatchScorer.h"
#include "levels/Level.h"
#include "levels/LevelsManager.h"
#include "pieces/BreakableWall.h"
#include "pieces/Cup.h"
#include "pieces/MovingMultiplier.h"
#include "pieces/MovingSaw.h"
#include "pieces/Multiplier.h"
#include "pieces/RandomColorChanger.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSynthesizer.h"
#include "platform/scene/Scene.h"
#include "screens/DrawLineTutorial.h"
#include "screens/Leaderboard.h"
#include "screens/LeaderboardRank.h"
#include "screens/LevelMapUI.h"
#include "screens/LostUIPanel.h"
#include "screens/ShootingTutorial.h"
#include "screens/ShopItem.h"
#include "screens/ShopUI.h"
#include "screens/WinUIPanel.h"

namespace brimful {

namespace {

// References that may be left empty; every other reference must name something.
const std::set<std::string, std::less<>> kOptionalReferences{
    "InputDetector.m_TapObject",
    "UiButton.m_ClickSound",
};

// Reports every reference field of a component that names nothing.
class EmptyReferenceFinder : public FieldVisitor {
public:
    EmptyReferenceFinder(std::string_view type, const ContentOrigin& origin, ContentReport& report)
        : m_Type(type), m_Origin(origin), m_Report(report) {}
    void Visit(std::string_view name, SceneNode*& v) override { Require(name, v != nullptr, "a node path"); }
    void Visit(std::string_view name, Prefab*& v) override { Require(name, v != nullptr, "a template name"); }
    void Visit(std::string_view name, RenderMaterial*& v) override { Require(name, v != nullptr, "a material name"); }
    void Visit(std::string_view name, std::vector<SceneNode*>& v) override {
        for (SceneNode* n : v) Require(name, n != nullptr, "node paths");
    }
    void VisitComponent(std::string_view name, std::string_view type, IsA, Component*& v) override {
        Require(name, v != nullptr, "a path to a node with a " + std::string(type));
    }
    void VisitComponents(std::string_view name, std::string_view type, IsA, std::vector<Component*>& v) override {
        for (Component* c : v) Require(name, c != nullptr, "paths to nodes with a " + std::string(type));
    }

private:
    void Require(std::string_view name, bool ok, const std::string& expected) {
        if (ok || kOptionalReferences.count(std::string(m_Type) + "." + std::string(name))) return;
        m_Report.Add(m_Origin.file, m_Origin.path + "/" + std::string(name), "expected " + expected + ", got nothing");
    }
    std::string_view m_Type;
    const ContentOrigin& m_Origin;
    ContentReport& m_Report;
};

template <class T> void ForEach(Scene& scene, const ContentOrigins& origins, auto&& check) {
    std::vector<T*> all;
    scene.FindComponents(all);
    static const ContentOrigin kUnknown{"(scene)", ""};
    for (T* c : all) {
        auto it = origins.find(c);
        check(*c, it == origins.end() ? kUnknown : it->second);
    }
}

bool HasTwoDifferent(const std::vector<ColorRgba>& colors) {
    for (const ColorRgba& c : colors)
        if (!ColorRgba::Same(c, colors.front())) return true;
    return false;
}

} // namespace

void GameContentRules::Check(Scene& scene, const ContentOrigins& origins, ContentReport& report) {
    auto fault = [&report](const ContentOrigin& o, const char* field, const std::string& message) {
        report.Add(o.file, o.path + "/" + field, message);
    };
    ForEach<Component>(scene, origins, [&](Component& c, const ContentOrigin& o) {
        EmptyReferenceFinder finder(c.TypeName(), o, report);
        c.Describe(finder);
    });
    ForEach<Level>(scene, origins, [&](Level& l, const ContentOrigin& o) {
        if (l.m_Cups.empty()) fault(o, "m_Cups", "expected at least one cup");
        if (l.m_Cannons.empty()) fault(o, "m_Cannons", "expected at least one cannon");
        if (l.m_RecordScore < 0) fault(o, "m_RecordScore", "expected an integer >= 0");
    });
    ForEach<LevelsManager>(scene, origins, [&](LevelsManager& m, const ContentOrigin& o) {
        if (m.m_Levels.empty()) fault(o, "m_Levels", "expected at least one level");
        if (m.m_LevelToRestart >= static_cast<int>(m.m_Levels.size()))
            fault(o, "m_LevelToRestart", "expected fewer levels dropped than there are levels");
    });
    ForEach<Cannon>(scene, origins, [&](Cannon& c, const ContentOrigin& o) {
        if (c.m_BallToShoot < 0) fault(o, "m_BallToShoot", "expected an integer >= 0");
        if (c.m_LaunchForce < 0) fault(o, "m_LaunchForce", "expected a number >= 0");
        if (c.m_IsRotating && !(c.m_RotatingSpeed > 0)) fault(o, "m_RotatingSpeed", "expected a number > 0");
        auto inRange = [](float a) { return a >= -90 && a <= 90; };
        if (!inRange(c.m_RotationClamping.x) || !inRange(c.m_RotationClamping.y))
            fault(o, "m_RotationClamping", "expected angles from -90 to 90");
        if (!inRange(c.m_ShootingCannonRot)) fault(o, "m_ShootingCannonRot", "expected an angle from -90 to 90");
    });
    ForEach<Cup>(scene, origins, [&](Cup& c, const ContentOrigin& o) {
        if (c.m_BallsToWin < 1) fault(o, "m_BallsToWin", "expected an integer >= 1");
        if (c.m_StarsParticlesGO.size() < 3) fault(o, "m_StarsParticlesGO", "expected three star nodes");
        if (c.m_StarsExplosions.size() < 3) fault(o, "m_StarsExplosions", "expected three star effects");
    });
    ForEach<Multiplier>(scene, origins, [&](Multiplier& m, const ContentOrigin& o) {
        if (m.m_Value < 1 || m.m_Value > 10 || m.m_Value > static_cast<int>(m.m_Colors.size()))
            fault(o, "m_Value", "expected an integer from 1 to the number of colours in m_Colors (at most 10), got " +
                                    std::to_string(m.m_Value));
    });
    ForEach<BreakableWall>(scene, origins, [&](BreakableWall& w, const ContentOrigin& o) {
        if (w.m_BallsToDestroy < 1) fault(o, "m_BallsToDestroy", "expected an integer >= 1");
    });
    ForEach<MovingMultiplier>(scene, origins, [&](MovingMultiplier& m, const ContentOrigin& o) {
        if (!(m.m_Speed > 0)) fault(o, "m_Speed", "expected a number > 0");
    });
    ForEach<MovingSaw>(scene, origins, [&](MovingSaw& m, const ContentOrigin& o) {
        if (!(m.m_Speed > 0)) fault(o, "m_Speed", "expected a number > 0");
    });
    ForEach<BallsManager>(scene, origins, [&](BallsManager& b, const ContentOrigin& o) {
        std::set<const RenderMaterial*> distinct(b.m_RainbowsMat.begin(), b.m_RainbowsMat.end());
        if (distinct.size() < 2) fault(o, "m_RainbowsMat", "expected at least two different materials");
    });
    ForEach<RandomColorChanger>(scene, origins, [&](RandomColorChanger& r, const ContentOrigin& o) {
        if (r.m_PossibleColorsWalls.empty() || !HasTwoDifferent(r.m_PossibleColorsWalls))
            fault(o, "m_PossibleColorsWalls", "expected at least two different colours");
        for (const ColorRgba& wall : r.m_PossibleColorsWalls) {
            bool other = false;
            for (const ColorRgba& ball : r.m_PossibleColorsBalls) other = other || !ColorRgba::Same(ball, wall);
            if (!other) {
                fault(o, "m_PossibleColorsBalls", "expected a colour that differs from every wall colour");
                break;
            }
        }
    });
    ForEach<Leaderboard>(scene, origins, [&](Leaderboard& l, const ContentOrigin& o) {
        if (l.m_ScrollSpeed <= 0) fault(o, "m_ScrollSpeed", "expected an integer > 0");
        const Vec2Int r = l.m_RangePositionsToGain;
        if (r.x < 2 || r.x > 100 || r.y < 2 || r.y > 100)
            fault(o, "m_RangePositionsToGain", "expected both bounds from 2 to 100");
    });
    ForEach<LeaderboardRank>(scene, origins, [&](LeaderboardRank& r, const ContentOrigin& o) {
        if (!r.m_IsPlayerRank && r.m_PossibleFlags.empty()) fault(o, "m_PossibleFlags", "expected at least one flag");
    });
    ForEach<AudioPlayer>(scene, origins, [&](AudioPlayer& a, const ContentOrigin& o) {
        if (!(a.m_AudioTimer >= 0 && a.m_AudioTimer <= 1)) fault(o, "m_AudioTimer", "expected seconds from 0 to 1");
    });
    ForEach<WinUIPanel>(scene, origins, [&](WinUIPanel& p, const ContentOrigin& o) {
        if (!(p.m_FadeSpeed >= 0.01f && p.m_FadeSpeed <= 0.1f)) fault(o, "m_FadeSpeed", "expected a number from 0.01 to 0.1");
        if (p.m_PanelDelay < 0) fault(o, "m_PanelDelay", "expected seconds >= 0");
    });
    ForEach<LostUIPanel>(scene, origins, [&](LostUIPanel& p, const ContentOrigin& o) {
        if (!(p.m_FadeSpeed >= 0.01f && p.m_FadeSpeed <= 0.1f)) fault(o, "m_FadeSpeed", "expected a number from 0.01 to 0.1");
        if (p.m_PanelDelay < 0) fault(o, "m_PanelDelay", "expected seconds >= 0");
    });
    ForEach<ShopItem>(scene, origins, [&](ShopItem& item, const ContentOrigin& o) {
        if (item.m_Price < 0) fault(o, "m_Price", "expected an integer >= 0");
        if (item.m_StarsNeeded < 0) fault(o, "m_StarsNeeded", "expected an integer >= 0");
    });
    ForEach<ShopUI>(scene, origins, [&](ShopUI& shop, const ContentOrigin& o) {
        std::set<int> ids;
        for (const ShopItem* item : shop.m_Items)
            if (item && !ids.insert(item->m_StyleId).second)
                fault(o, "m_Items",
                      "expected every style id once, got " + std::to_string(item->m_StyleId) + " twice");
    });
    ForEach<LevelMapUI>(scene, origins, [&](LevelMapUI& map, const ContentOrigin& o) {
        if (map.m_Tiles.empty()) fault(o, "m_Tiles", "expected at least one tile");
    });
    ForEach<CatchScorer>(scene, origins, [&](CatchScorer& scorer, const ContentOrigin& o) {
        if (scorer.m_PointsPerBall < 1) fault(o, "m_PointsPerBall", "expected an integer >= 1");
    });
    ForEach<DrawLineTutorial>(scene, origins, [&](DrawLineTutorial& t, const ContentOrigin& o) {
        if (t.m_Level && t.m_Level->m_Cannons.empty()) fault(o, "m_Level", "expected a level with at least one cannon");
    });
    ForEach<ShootingTutorial>(scene, origins, [&](ShootingTutorial& t, const ContentOrigin& o) {
        if (t.m_Level && t.m_Level->m_Cannons.empty()) fault(o, "m_Level", "expected a level with at least one cannon");
    });
}

std::unique_ptr<SoundClip> GameContentRules::MakeClip(const std::string& name, const nlohmann::json& recipe) {
    return SoundSynthesizer::Make(name, recipe);
}

} // namespace brimful
