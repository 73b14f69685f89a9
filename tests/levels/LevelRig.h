/*
 * Assembles levels, cups and cannons from scene nodes and components and sets the references
 * between them, so tests can run the real pieces in a PieceWorld. MakeLevel comes first and
 * returns a bundle of pointers. MakeCup and MakeCannon take that bundle, hang their node under its
 * contents, add the piece to the level's list and hook its reset. Feed then fills a cup without
 * any flight or collision. The rig holds only a reference to the world, which must outlive it.
 */
#pragma once

#include <string>
#include <vector>

#include "cannons/Cannon.h"
#include "levels/Level.h"
#include "levels/LevelCompleteChecker.h"
#include "levels/Resettable.h"
#include "pieces/Cup.h"
#include "pieces/PieceWorld.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiImage.h"

namespace brimful::testing {

// Builds the pieces a level is made of, fully wired, inside a PieceWorld.
class LevelRig {
public:
    explicit LevelRig(PieceWorld& world) : m_World(world) {}

    // Plain pointers into the world, null until MakeLevel fills them. Copying a Parts copies the
    // handles, so both copies name the same level.
    struct Parts {
        Level* level = nullptr;
        SceneNode* contents = nullptr;
        LevelCompleteChecker* checker = nullptr;
        Resettable* resets = nullptr;
        ParticleEffect* wonParticles = nullptr;
    };

    // A level whose contents sit under a child node, with its checker on the level's own node and
    // one reset hook that resets its checker (cups and cannons add theirs as they are made).
    Parts MakeLevel(const std::string& name, SceneNode* parent = nullptr) {
        Parts p;
        SceneNode& node = m_World.Node(name, parent);
        // Pieces go under this child because it is what gets switched off while the level is
        // hidden. The checker and the reset hook stay outside that subtree.
        p.contents = &m_World.Node("Contents", &node);
        p.checker = &node.AddComponent<LevelCompleteChecker>();
        p.wonParticles = &node.AddComponent<ParticleEffect>();
        p.checker->m_LevelWonParticles = p.wonParticles;
        p.resets = &node.AddComponent<Resettable>();
        // Hooks run in the order they were added, so the checker is reset before the cups and
        // cannons made later.
        p.resets->OnReset.Add(p.checker, &LevelCompleteChecker::LevelReset);
        p.level = &node.AddComponent<Level>();
        p.level->m_LevelCompleteChecker = p.checker;
        p.level->m_LevelObjectsParent = p.contents;
        p.level->m_Resettables = {p.resets};
        p.checker->m_Level = p.level;
        return p;
    }

    Cup& MakeCup(Parts& level, int target, int threeStars, Vec3 at = {}, Vec2 size = {2, 1}) {
        // The number is the count of cups made so far, giving Cup0, Cup1 and so on, so it has to
        // be read before this cup joins the list.
        SceneNode& node = m_World.Node("Cup" + std::to_string(level.level->m_Cups.size()), level.contents);
        node.SetLocalPosition(at);
        auto& trigger = node.AddComponent<Shape2D>();
        trigger.m_IsTrigger = true;
        trigger.m_Size = size;
        auto& cup = node.AddComponent<Cup>();
        cup.m_BallsToWin = target;
        cup.m_3StarsScore = threeStars;
        cup.m_BallsInCupText = &m_World.Node("Label", &node).AddComponent<TextLabel>();
        cup.m_BallsInCupParticle = &node.AddComponent<ParticleEffect>();
        cup.m_CupCompletedParticle = &node.AddComponent<ParticleEffect>();
        cup.m_BallInCupAudioPlayer = &m_World.Audio(m_World.Node("Sound", &node));
        SceneNode& gauge = m_World.Node("Gauge", &node);
        cup.m_3StarsParent = &gauge;
        cup.m_3StarsFillImage = &gauge.AddComponent<UiImage>();
        // Both lists grow together, so entry i of each belongs to the same star node.
        for (int i = 0; i < 3; ++i) {
            SceneNode& star = m_World.Node("Star", &gauge);
            cup.m_StarsParticlesGO.push_back(&star);
            cup.m_StarsExplosions.push_back(&star.AddComponent<ParticleEffect>());
        }
        level.level->m_Cups.push_back(&cup);
        level.resets->OnReset.Add(&cup, &Cup::LevelReset);
        return cup;
    }

    // A cannon whose barrel turns by barrelDegrees about z from pointing up.
    Cannon& MakeCannon(Parts& level, int balls, Vec3 at = {}, float barrelDegrees = 180, float launch = 2) {
        SceneNode& node =
            m_World.Node("Cannon" + std::to_string(level.level->m_Cannons.size()), level.contents);
        node.SetLocalPosition(at);
        auto& cannon = node.AddComponent<Cannon>();
        cannon.m_BallToShoot = balls;
        // The default of 180 turns the barrel from up to straight down, so the balls leave below
        // the cannon.
        cannon.m_ShootingCannonRot = barrelDegrees;
        cannon.m_LaunchForce = launch;
        cannon.m_BallTemplate = m_World.ballPrefab;
        SceneNode& barrel = m_World.Node("Barrel", &node);
        cannon.m_ShootingCannon = &barrel;
        // The muzzle is a child of the barrel, so the spawning point turns with it.
        cannon.m_BallsSpawningPoint = &m_World.Node("Muzzle", &barrel);
        SceneNode& example = m_World.Node("Example", &barrel);
        cannon.m_ExampleBall = &example.AddComponent<Ball>();
        SceneNode& remaining = m_World.Node("Remaining", &node);
        cannon.m_BallsRemainingParent = &remaining;
        cannon.m_BallsRemainingText = &remaining.AddComponent<TextLabel>();
        cannon.m_TapRemainderGO = &m_World.Node("TapReminder", &node);
        cannon.m_MuzzleParticles = &node.AddComponent<ParticleEffect>();
        cannon.m_ShootingBallAudioPlayer = &m_World.Audio(m_World.Node("Sound", &node));
        level.level->m_Cannons.push_back(&cannon);
        level.resets->OnReset.Add(&cannon, &Cannon::LevelReset);
        return cannon;
    }

    // Drops balls into a cup as if they fell in.
    void Feed(Cup& cup, int balls) {
        // The balls spawn far below the origin and the touch is delivered by hand, so the cup's
        // count changes at once, with no frame needed in between.
        for (int i = 0; i < balls; ++i) m_World.Touch(cup.Node(), m_World.SpawnBall({0, -50, 0}));
    }

private:
    PieceWorld& m_World;
};

} // namespace brimful::testing
