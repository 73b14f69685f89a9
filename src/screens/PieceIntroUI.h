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
// remembered under, the one line that explains it and the picture that shows it.
struct PieceKind {
    std::string_view key;
    std::string_view line;
    std::string_view picture;
};

// Every kind a level can introduce, in the order their cards show when a level brings several.
inline constexpr std::array<PieceKind, 8> kPieceKinds{{
    {"Gate", "GATES MULTIPLY BALLS", "piece-gate"},
    {"HiddenGate", "A BALL REVEALS A HIDDEN GATE", "piece-hidden-gate"},
    {"MovingGate", "GATES CAN SLIDE ON A RAIL", "piece-moving-gate"},
    {"Saw", "SAWS CUT BALLS", "piece-saw"},
    {"MovingSaw", "SAWS CAN SLIDE ON A RAIL", "piece-moving-saw"},
    {"Wall", "WALLS BREAK AFTER THEIR COUNT", "piece-wall"},
    {"Cups", "FILL EVERY CUP TO WIN", "piece-cups"},
    {"Cannons", "EVERY CANNON FIRES AT ONCE", "piece-cannons"},
}};

// The kinds of piece in a level, in the order of kPieceKinds.
std::vector<const PieceKind*> PieceKindsIn(const Level& level);

// A card over the level the first time each kind of piece appears in one: the piece's picture and
// its line, once per save. A tap anywhere on the card closes it and is the card's alone (it neither
// draws nor fires); the next unseen kind of the same level follows. The buttons around the screen's
// edges stay above it.
class PieceIntroUI : public Component {
    BRIMFUL_COMPONENT(PieceIntroUI)
public:
    SceneNode* m_Panel = nullptr; // the card and the veil that takes the closing tap
    TextLabel* m_Text = nullptr;
    UiImage* m_Picture = nullptr;

    void Describe(FieldVisitor& v) override;

    // Bound to the veil: the shown kind is seen.
    void Close();
    // The kind on the card, or null while no card shows.
    const PieceKind* Shown() const { return m_Shown; }

protected:
    void OnEnabled() override;

private:
    void OnLevelChange(Level& level);
    void ShowNextUnseen();

    Level* m_Level = nullptr;
    const PieceKind* m_Shown = nullptr;
};

} // namespace brimful
