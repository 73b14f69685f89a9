/*
 * Rains a fixed pool of UI rectangles down a panel. OnCreated builds the pool hidden, Play
 * launches it, and OnFrame moves the active pieces, sending one that has passed the foot back to
 * the top, or hiding it once m_Seconds have gone by. Whether a piece is in the air is held only by
 * its node's active flag, and the rain ends by itself on the frame that leaves none active.
 */
#include "screens/ConfettiRain.h"

#include <array>
#include <cmath>
#include <string>

#include "core/ReducedMotion.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/GameTime.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

namespace brimful {

namespace {
constexpr std::array<ColorRgba, 6> kPaper{{{1.0f, 0.82f, 0.4f, 1},
                                           {0.94f, 0.28f, 0.44f, 1},
                                           {0.02f, 0.84f, 0.63f, 1},
                                           {0.44f, 0.84f, 1.0f, 1},
                                           {0.65f, 0.55f, 0.86f, 1},
                                           {1.0f, 0.57f, 0.3f, 1}}};
constexpr float kAbove = 1.04f;  // a piece starts just over the panel's top edge...
constexpr float kBelow = -0.04f; // ...and is gone once past its foot
} // namespace

void ConfettiRain::Describe(FieldVisitor& v) {
    v.Field("m_PieceCount", m_PieceCount).Range(0, 200);
    v.Field("m_Seconds", m_Seconds).Range(0.0f, 30.0f, "seconds");
    v.Visit("m_Order", m_Order);
}

void ConfettiRain::OnCreated() {
    // The pool takes its size here and keeps it: a later change to m_PieceCount adds or removes no
    // pieces.
    m_Pieces.resize(static_cast<std::size_t>(m_PieceCount));
    for (std::size_t i = 0; i < m_Pieces.size(); ++i) {
        SceneNode& node = GetScene().CreateNode("Confetti" + std::to_string(i), &Node());
        node.SetLayer(SceneNode::kUiLayer);
        UiElement& element = node.AddComponent<UiElement>();
        element.m_RaycastTarget = false;
        element.m_Order = m_Order;
        node.AddComponent<UiImage>().m_Color = kPaper[i % kPaper.size()];
        node.SetActive(false);
        m_Pieces[i].element = &element;
    }
}

void ConfettiRain::Launch(Piece& piece, bool fromAbove) {
    piece.x = m_Random.Range(0.03f, 0.97f);
    // The first pieces are spread over the top of the panel, so the rain starts full.
    piece.fall = fromAbove ? m_Random.Range(-0.35f, 0.0f) : 0.0f;
    piece.speed = m_Random.Range(0.28f, 0.5f);
    piece.spin = m_Random.Range(4.0f, 9.0f);
    piece.phase = m_Random.Range(0.0f, 6.28f);
    piece.size = {m_Random.Range(22.0f, 34.0f), m_Random.Range(12.0f, 20.0f)};
    piece.element->Node().SetActive(true);
}

void ConfettiRain::Play() {
    // Comes before the reduced motion check, so a rain already falling is cleared even when no new
    // one may start.
    Stop();
    if (ReducedMotion::IsOn()) return;
    for (Piece& piece : m_Pieces) Launch(piece, true);
    m_Elapsed = 0;
    m_Raining = !m_Pieces.empty();
    // Places the pieces at once; otherwise they could be drawn where the last rain left them.
    OnFrame();
}

void ConfettiRain::Stop() {
    m_Raining = false;
    for (Piece& piece : m_Pieces) piece.element->Node().SetActive(false);
}

int ConfettiRain::PiecesFalling() const {
    int falling = 0;
    for (const Piece& piece : m_Pieces) falling += piece.element->Node().ActiveSelf() ? 1 : 0;
    return falling;
}

void ConfettiRain::OnFrame() {
    if (!m_Raining) return;
    // Real time: the rain keeps its pace whatever the game's time scale, paused or not.
    const float dt = Time().UnscaledDeltaTime();
    m_Elapsed += dt;
    bool anyLeft = false;
    for (Piece& piece : m_Pieces) {
        SceneNode& node = piece.element->Node();
        if (!node.ActiveSelf()) continue;
        piece.fall += piece.speed * dt;
        if (kAbove - piece.fall < kBelow) {
            // Time up stops only the relaunching. A piece sent off just before it still falls 1.08
            // panel heights, up to 3.9 seconds at speed 0.28.
            if (m_Elapsed >= m_Seconds) {
                node.SetActive(false);
                continue;
            }
            Launch(piece, false);
        }
        anyLeft = true;
        const float t = m_Elapsed * piece.spin + piece.phase;
        UiRect& rect = piece.element->m_Rect;
        // The sway of 0.02 stays inside the panel, because x starts between 0.03 and 0.97.
        rect.anchor = {piece.x + 0.02f * std::sin(t * 0.4f), kAbove - piece.fall};
        rect.offset = {};
        // A paper turning over shows its edge: narrow, then wide again.
        rect.size = {piece.size.x * (0.2f + 0.8f * std::abs(std::cos(t))), piece.size.y};
    }
    m_Raining = anyLeft;
}

} // namespace brimful
