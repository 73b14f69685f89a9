#pragma once

#include <string>
#include <vector>

#include "platform/Vec.h"

namespace brimful {

class PlaySession;
class Random;

// Where a finger may draw on a level: the 9 x 16 playfield around the camera, less a margin at its
// edges and every point with an interface element within a fingertip. Surveyed once in a played
// copy of the game, then kept as a grid so candidate lines can be made without playing.
class Playfield {
public:
    static constexpr float kHalfWidth = 4.5f, kHalfHeight = 8.0f;
    static constexpr float kEdgeMargin = 0.1f;
    static constexpr float kFingertip = 0.4f;
    static constexpr float kCell = 0.1f;

    // Whether nothing of the interface lies within a fingertip of the point, as the screen is now.
    static bool IsClear(Vec2 world, PlaySession& session);
    // The grid of clear points as the screen stands now.
    static Playfield Survey(PlaySession& session);

    bool Clear(Vec2 world) const;
    // A clear point drawn uniformly (the centre when none is found).
    Vec2 RandomClearPoint(Random& random) const;
    Vec2 Centre() const { return m_Centre; }
    // The point moved into the playfield's margins.
    Vec2 Inside(Vec2 world) const;

    std::string Encode() const;
    static Playfield Decode(const std::string& text);
    // Points kept clear in both.
    void Intersect(const Playfield& other);

private:
    int Columns() const;
    int Rows() const;
    Vec2 m_Centre{0, 0};
    std::string m_Clear; // one '1' or '0' a cell, row by row from the bottom left
};

} // namespace brimful
