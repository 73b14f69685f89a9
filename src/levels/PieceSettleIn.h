#pragma once

#include <vector>

#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class DisplayPose;
class Level;

// The pieces of a level that has just been switched to (cups, cannons, gates, walls) drop in one
// after another and settle at their places. Only their drawing moves: their bodies are at their
// places from the first frame, so a play is the same with or without it, and moving pieces keep
// their own motion under it. A touch puts every piece in place at once; with reduced motion the
// pieces are simply there. The first level, which comes with the game scene, and a restart, which
// switches no level, have no settle-in.
class PieceSettleIn : public Component {
    BRIMFUL_COMPONENT(PieceSettleIn)
public:
    static constexpr std::size_t kPiecesRoom = 64;

    // Configured.
    float m_PieceSeconds = 0.35f; // one piece's drop
    float m_Stagger = 0.06f;      // between one piece's start and the next one's
    float m_TotalSeconds = 0.75f; // the whole settle-in: the stagger shrinks to fit many pieces
    float m_DropHeight = 1.5f;    // world units above its place where a piece appears
    float m_StartScale = 0.6f;

    PieceSettleIn();
    void Describe(FieldVisitor& v) override;
    bool IsRunning() const { return !m_Pieces.empty(); }
    // Every piece at its place at once.
    void Complete();
    // When the last piece is in place, in seconds after the switch.
    float Length() const;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    void OnLevelChange(Level& level);
    void OnInputBegan(Vec3 position);
    void Apply();
    float StaggerFor(std::size_t pieces) const;

    std::vector<DisplayPose*> m_Pieces; // the entering level's pieces, in their order in the level
    float m_Elapsed = 0;
    float m_CurrentStagger = 0;
    int m_Switches = 0;
};

} // namespace brimful
