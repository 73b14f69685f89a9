#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "app/common/GameRuntime.h"
#include "app/common/PlaySession.h"
#include "platform/Vec.h"

namespace brimful {

class ShotRig;

// Plays the real game on a throwaway store into each state the documentation shows and takes its
// picture: the boot loader, the HUD in play, the win panel with its leaderboard sliding, the lose
// panel, the settings bar open, a contact sheet of every level at its start, the level map, the
// pause panel, the shop and the ending.
class DocShots {
public:
    static constexpr Vec2Int kShotSize{540, 960};
    static constexpr Vec2Int kTileSize{180, 320};

    DocShots(ShotRig& rig, std::string contentRoot, std::string outDir);

    bool Boot();
    bool Hud();
    bool Win();
    bool Lose();
    bool Settings();
    bool Levels();
    bool LevelMap();
    bool LevelMapChapters(); // one chapter's page on three screen shapes (MapShots.cpp)
    bool Pause();
    bool Shop();
    bool Ending();
    bool StylesInPlay();
    bool Title();
    bool LineFading();
    bool ThreeStars();
    // A saw cutting balls and a wall breaking (FeedbackShots.cpp).
    bool Hits();
    bool Transition(); // the next level entering (MotionShots.cpp)
    // A hint's ghost line, the skip offer, the map's help marks, the win's share code (HelpShots.cpp).
    bool Help();
    const std::string& Error() const { return m_Error; }

private:
    struct Game {
        std::unique_ptr<GameRuntime> runtime;
        std::unique_ptr<PlaySession> session;
        Scene& CurrentScene() const { return *runtime->GetEngine().CurrentScene(); }
    };

    bool Open(Game& game);
    // A game at the given level's start; `pressPlay` taps the start panel away first.
    bool Start(int level, bool pressPlay, Game& game);
    bool LoadSolution(int level, InputScript& script);
    // Plays the script frame by frame until `done` says so or `limit` frames have passed; true when
    // `done` said so.
    bool PlayUntil(Game& game, const InputScript* script, long limit, const std::function<bool()>& done);
    void Frames(Game& game, int count);
    bool Save(Game& game, const std::string& name);
    bool Fail(std::string message);
    // Plays a level until `shows` sees the hit, then saves the picture (FeedbackShots.cpp).
    bool PlayToHit(std::span<const int> levels, bool (*shows)(const Scene&), const std::string& name);

    ShotRig& m_Rig;
    std::string m_ContentRoot;
    std::string m_OutDir;
    std::string m_Error;
};

} // namespace brimful
