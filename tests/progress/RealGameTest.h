#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "app/common/ScriptFile.h"
#include "levels/LevelsManager.h"
#include "platform/ContentReport.h"
#include "platform/input/InputScript.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiElement.h"

namespace brimful::testing {

// The real game from the shipped content, on a save in memory, pressed as a player presses it.
class RealGameTest : public ::testing::Test {
protected:
    RealGameTest() : runtime(Options(), nullptr, nullptr), session(runtime) {}

    static GameRuntime::Options Options() {
        GameRuntime::Options options;
        options.contentRoot = BRIMFUL_TEST_CONTENT_DIR;
        options.memoryStore = true;
        return options;
    }
    // Opens the content and boots the game scene at that level (call under ASSERT_NO_FATAL_FAILURE).
    void OpenAt(int level) {
        ContentReport report;
        ASSERT_TRUE(runtime.Open(report));
        ASSERT_TRUE(session.Boot(level));
    }
    // How many levels the shipped play order holds, from a game of its own (0 when it does not boot).
    static int LevelCount() {
        GameRuntime probe(Options(), nullptr, nullptr);
        PlaySession session(probe);
        ContentReport report;
        if (!probe.Open(report) || !session.Boot(1)) return 0;
        return static_cast<int>(
            probe.GetEngine().CurrentScene()->FindComponent<LevelsManager>()->m_Levels.size());
    }
    // The level's stored solution (call under ASSERT_NO_FATAL_FAILURE).
    static void LoadSolution(int level, InputScript& script) {
        const std::string number = (level < 10 ? "0" : "") + std::to_string(level);
        std::ostringstream faults;
        ASSERT_TRUE(ScriptFile::Load(
            std::string(BRIMFUL_TEST_CONTENT_DIR) + "/solutions/level-" + number + ".json", script, faults))
            << faults.str();
    }
    Scene& GetScene() { return *runtime.GetEngine().CurrentScene(); }
    SettingsStore& Store() { return runtime.Store(); }

    // A finger on the middle of the node's element, as the player would press it: false, and no
    // touch, when the node is absent, inactive, or not what the canvas gives the finger to there
    // (a panel still faded out, clipped away or covered).
    bool Press(const std::string& path) {
        SceneNode* node = GetScene().FindPath(path);
        if (node == nullptr || !node->ActiveInHierarchy()) return false;
        Vec2 min, size;
        GetScene().Get<UiCanvas>().ScreenRect(*node->GetComponent<UiElement>(), min, size);
        const Vec2 centre{min.x + size.x * 0.5f, min.y + size.y * 0.5f};
        std::vector<UiElement*> under;
        GetScene().Get<UiCanvas>().Raycast(centre, under);
        if (under.empty() || !Holds(*node, under.front()->Node())) return false;
        runtime.Touches().FingerDown(0, centre);
        session.Frame();
        runtime.Touches().FingerUp(0, centre);
        session.Frame();
        return true;
    }

    GameRuntime runtime;
    PlaySession session;

private:
    // Whether the node is the given one or one of its ancestors.
    static bool Holds(const SceneNode& node, const SceneNode& inner) {
        for (const SceneNode* n = &inner; n != nullptr; n = n->Parent())
            if (n == &node) return true;
        return false;
    }
};

} // namespace brimful::testing
