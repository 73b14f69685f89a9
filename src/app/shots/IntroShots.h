#pragma once

#include <string>

#include "platform/Vec.h"

namespace brimful {

class ShotRig;

// The pictures of piece introductions and rails: the saw's card over the first level with saws, as a
// new player meets it, and a level whose moving gate and saw run on their rails.
class IntroShots {
public:
    static constexpr Vec2Int kShotSize{540, 960};
    static constexpr int kFirstSawLevel = 5;
    static constexpr int kRailsLevel = 24; // two moving saws
    static constexpr int kGateRailLevel = 12;

    IntroShots(ShotRig& rig, std::string contentRoot, std::string outDir);

    // Writes screenshots/piece-intro.png and screenshots/rails.png; 0 on success.
    int TakeAll();

private:
    bool Take(int level, bool showIntros, const std::string& name);

    ShotRig& m_Rig;
    std::string m_ContentRoot;
    std::string m_OutDir;
};

} // namespace brimful
