#pragma once

// The drawing-and-shooting side of the game scene, built in code: the bus, the touch detector, the
// line drawer, the shooting control with its press gesture, the balls registry and one level.

#include <vector>

#include "cannons/BallsManager.h"
#include "cannons/BallsTriggerDespawner.h"
#include "cannons/CannonsShooter.h"
#include "cannons/CannonsTestKit.h"
#include "cannons/PressToShoot.h"
#include "input/InputDetector.h"
#include "input/SplinesDrawer.h"

namespace brimful::kit {

class PlayScene {
public:
    PlayScene() {
        Scene& scene = *world.scene;
        scene.CreateNode("Input").AddComponent<InputDetector>();
        SceneNode& drawerNode = scene.CreateNode("Drawer");
        drawer = &drawerNode.AddComponent<SplinesDrawer>();
        drawer->m_SplineLineTemplate = &world.lineTemplate;
        drawer->m_DrawingAudioSource = &drawerNode.AddComponent<SoundSource>();
        SceneNode& shooterNode = scene.CreateNode("Shooter");
        shooter = &shooterNode.AddComponent<CannonsShooter>();
        press = &shooterNode.AddComponent<PressToShoot>();
        press->m_OnPress.Add(shooter, &CannonsShooter::ShootCannons);
        registry = &scene.CreateNode("Registry").AddComponent<BallsManager>();
        levelNode = &scene.CreateNode("Level");
        level = &levelNode->AddComponent<Level>();
        world.MainCamera().SetScreenSize({1080, 1920});
        world.MainCamera().SetOrthographicSize(8);
    }

    Cannon& AddCannon(Vec3 at, float angle, int balls) {
        CannonRig rig = BuildCannon(*world.scene, world.ballTemplate, at, angle, balls, levelNode);
        rig.cannon->m_LaunchForce = 1;
        level->m_Cannons.push_back(rig.cannon);
        return *rig.cannon;
    }

    void AddKillZone(Vec3 at, Vec2 size) {
        SceneNode& zone = world.scene->CreateNode("KillZone");
        zone.SetLocalPosition(at);
        Shape2D& box = zone.AddComponent<Shape2D>();
        box.m_Kind = Shape2D::Kind::Box;
        box.m_Size = size;
        box.m_IsTrigger = true;
        zone.AddComponent<BallsTriggerDespawner>();
    }

    void Start() {
        world.Start();
        world.Frame();
        world.bus->OnLevelsChange(*level);
    }

    // A finger stroke from one world point to another over a few frames.
    void Stroke(Vec2 from, Vec2 to, int steps = 6) {
        world.touches.FingerDown(0, world.ScreenOf(from));
        world.Frame();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            world.touches.FingerMove(0, world.ScreenOf(from + (to - from) * t));
            world.Frame();
        }
        world.touches.FingerUp(0, world.ScreenOf(to));
        world.Frame();
        world.Frame();
    }

    // A finger held still at a world point for some real seconds, then lifted.
    void Press(Vec2 at, float seconds) {
        world.touches.FingerDown(0, world.ScreenOf(at));
        world.Frame();
        world.Run(seconds);
        world.touches.FingerUp(0, world.ScreenOf(at));
        world.Frame();
    }

    TestWorld world;
    SplinesDrawer* drawer = nullptr;
    CannonsShooter* shooter = nullptr;
    PressToShoot* press = nullptr;
    BallsManager* registry = nullptr;
    SceneNode* levelNode = nullptr;
    Level* level = nullptr;
};

} // namespace brimful::kit
