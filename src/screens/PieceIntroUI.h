#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace brimful {

class Level;
class TextLabel;
class UiImage;

// A kind of piece the player meets for the first time in some level: the key its introduction is
// remembered under, the one line that says what it does to the balls and the moving picture that
// shows it.
struct PieceKind {
    std::string_view key;
    std::string_view line;
    std::string_view picture;
};

// Every kind a level can introduce, in the order their cards show when a level brings several.
inline constexpr std::array<PieceKind, 12> kPieceKinds{{
    {"Gate", "X2: ONE BALL IN, THREE OUT", "piece-gate"},
    {"HiddenGate", "THE FIRST BALL REVEALS ????", "piece-hidden-gate"},
    {"MovingGate", "GATES CAN SLIDE ON A RAIL", "piece-moving-gate"},
    {"Saw", "A SAW CUTS EVERY BALL", "piece-saw"},
    {"MovingSaw", "SAWS CAN SLIDE ON A RAIL", "piece-moving-saw"},
    {"Wall", "-3: 3 BALLS, THEN IT BREAKS", "piece-wall"},
    {"Cups", "FILL EVERY CUP TO WIN", "piece-cups"},
    {"Cannons", "EVERY CANNON FIRES AT ONCE", "piece-cannons"},
    {"Pad", "PADS THROW BALLS HIGH", "piece-pad"},
    {"OneWay", "BALLS PASS WITH THE ARROWS", "piece-one-way"},
    {"Portal", "BALLS JUMP PORTAL TO PORTAL", "piece-portal"},
    {"Fan", "FANS BLOW BALLS ALONG", "piece-fan"},
}};

// The kinds of piece in a level, in the order of kPieceKinds.
std::vector<const PieceKind*> PieceKindsIn(const Level& level);

// A card over the level the first time each kind of piece appears in one: the piece as it looks in
// play, moving in a short loop (still while motion is reduced), with the text it carries and its
// line, once per save. A tap anywhere on the card closes it and is the card's alone (it neither
// draws nor fires); the next unseen kind of the same level follows. The buttons around the screen's
// edges stay above it.
class PieceIntroUI : public Component {
    BRIMFUL_COMPONENT(PieceIntroUI)
public:
    SceneNode* m_Panel = nullptr; // the card and the veil that takes the closing tap
    TextLabel* m_Text = nullptr;
    UiImage* m_Picture = nullptr;      // its fill amount is the phase of the picture's loop
    TextLabel* m_PieceLabel = nullptr; // the text on the piece (a gate's X2), placed over the picture

    void Describe(FieldVisitor& v) override;
    bool RunsPerFrame() const override { return true; }

    // Bound to the veil: the shown kind is seen.
    void Close();
    // The kind on the card, or null while no card shows.
    const PieceKind* Shown() const { return m_Shown; }
    // How far the card's loop has run, 0 up to 1; PieceCardMotion::kStill while motion is reduced.
    float Phase() const { return m_Phase; }

protected:
    void OnEnabled() override;
    void OnFrame() override;

private:
    void OnLevelChange(Level& level);
    void ShowNextUnseen();
    void ShowPhase();

    Level* m_Level = nullptr;
    const PieceKind* m_Shown = nullptr;
    float m_Phase = 0;
};

} // namespace brimful
