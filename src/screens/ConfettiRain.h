#pragma once

#include <vector>

#include "platform/Random.h"
#include "platform/Vec.h"
#include "platform/scene/Component.h"

namespace brimful {

class UiElement;

// Bits of coloured paper that rain down over a screen panel for a few seconds, made once under
// this node (which should fill the panel) and reused for every celebration. With reduced motion on
// nothing falls.
class ConfettiRain : public Component {
    BRIMFUL_COMPONENT(ConfettiRain)
public:
    int m_PieceCount = 48;
    float m_Seconds = 3.0f; // real seconds new pieces keep coming from the top
    int m_Order = 30;       // drawn over the panel's texts, never hit by a finger

    void Describe(FieldVisitor& v) override;

    void Play();
    void Stop();
    bool IsRaining() const { return m_Raining; }
    // Pieces on the screen now.
    int PiecesFalling() const;

protected:
    void OnCreated() override;
    void OnFrame() override;
    bool RunsPerFrame() const override { return true; }

private:
    struct Piece {
        UiElement* element = nullptr;
        float x = 0, fall = 0; // across and down the panel, as fractions of it
        float speed = 0;       // panel heights a second
        float spin = 0, phase = 0;
        Vec2 size;
    };
    void Launch(Piece& piece, bool fromAbove);

    std::vector<Piece> m_Pieces;
    Random m_Random{7};
    float m_Elapsed = 0;
    bool m_Raining = false;
};

} // namespace brimful
