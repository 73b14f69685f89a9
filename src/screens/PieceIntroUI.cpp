/*
 * Finds which kinds of piece a level holds and shows a card for each kind the save has not marked
 * as seen, one after another. A level change or a closed card leads to ShowNextUnseen, which scans
 * the level again and takes the first unseen kind. While a card shows, OnFrame moves the phase on
 * and ShowPhase applies it to the picture and the label. A null m_Shown means no card, and both
 * OnFrame and Close return on it.
 */
#include "screens/PieceIntroUI.h"

#include <algorithm>
#include <cmath>

#include "core/EventsManager.h"
#include "core/PlayerProgression.h"
#include "core/ReducedMotion.h"
#include "levels/Level.h"
#include "pieces/BouncePad.h"
#include "pieces/BreakableWall.h"
#include "pieces/Fan.h"
#include "pieces/MovingMultiplier.h"
#include "pieces/MovingSaw.h"
#include "pieces/Multiplier.h"
#include "pieces/OneWayGate.h"
#include "pieces/Portal.h"
#include "pieces/Saw.h"
#include "platform/render/AssetLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/GameTime.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"
#include "screens/PieceCardMotion.h"

namespace brimful {

namespace {

// A piece moved by a mover on its parent: the mover's own node holds it.
template <class Mover> bool IsCarried(const Component& piece) {
    // Only the direct parent is asked; a mover higher up does not count.
    const SceneNode* parent = piece.Node().Parent();
    return parent != nullptr && parent->GetComponent<Mover>() != nullptr;
}

template <class T> std::vector<T*> All(const SceneNode& root) {
    std::vector<T*> found;
    root.GetComponentsInChildren(found);
    return found;
}

} // namespace

std::vector<const PieceKind*> PieceKindsIn(const Level& level) {
    const SceneNode& root = level.Node();
    std::vector<std::string_view> keys;
    // The mover is checked first, so a hidden gate that slides counts as "MovingGate". Keys can
    // repeat, one for each gate, since the search below asks only whether a key is there.
    for (const Multiplier* gate : All<Multiplier>(root))
        keys.push_back(IsCarried<MovingMultiplier>(*gate) ? "MovingGate"
                       : gate->m_IsHidden                 ? "HiddenGate"
                                                          : "Gate");
    for (const Saw* saw : All<Saw>(root)) keys.push_back(IsCarried<MovingSaw>(*saw) ? "MovingSaw" : "Saw");
    if (!All<BreakableWall>(root).empty()) keys.push_back("Wall");
    if (!All<BouncePad>(root).empty()) keys.push_back("Pad");
    if (!All<OneWayGate>(root).empty()) keys.push_back("OneWay");
    if (!All<Portal>(root).empty()) keys.push_back("Portal");
    if (!All<Fan>(root).empty()) keys.push_back("Fan");
    // A single cup or cannon adds no key; the card waits for a level with two.
    if (level.Cups().size() >= 2) keys.push_back("Cups");
    if (level.Cannons().size() >= 2) keys.push_back("Cannons");

    std::vector<const PieceKind*> kinds;
    // Walking kPieceKinds instead of the keys gives the fixed card order and drops repeats. The
    // pointers lead into that constant array, so they outlast the level.
    for (const PieceKind& kind : kPieceKinds)
        if (std::find(keys.begin(), keys.end(), kind.key) != keys.end()) kinds.push_back(&kind);
    return kinds;
}

void PieceIntroUI::Describe(FieldVisitor& v) {
    v.Visit("m_Panel", m_Panel);
    v.Ref("m_Text", m_Text);
    v.Ref("m_Picture", m_Picture);
    v.Ref("m_PieceLabel", m_PieceLabel);
    v.Operation("Close", Delegate<void()>::Bind(this, &PieceIntroUI::Close));
}

void PieceIntroUI::OnEnabled() {
    Listen(EventsManager::Instance->LevelChange(), &PieceIntroUI::OnLevelChange);
}

void PieceIntroUI::OnFrame() {
    if (m_Shown == nullptr) return;
    // Read every frame, so that flipping the switch while a card shows takes effect on the next
    // one.
    if (ReducedMotion::IsOn()) {
        m_Phase = PieceCardMotion::kStill;
    } else {
        // Real time: the card loops at its pace whatever the game's speed.
        const float phase = m_Phase >= PieceCardMotion::kStill ? 0.0f : m_Phase;
        // The phase is still kStill when reduced motion has just been switched off, and the loop
        // then starts from 0. The remainder keeps a running phase below 1: 0.95 plus 0.24 s of a
        // 2.4 s loop makes 1.05, which wraps to 0.05.
        m_Phase = std::fmod(phase + Time().UnscaledDeltaTime() / PieceCardMotion::kLoopSeconds, 1.0f);
    }
    ShowPhase();
}

void PieceIntroUI::ShowPhase() {
    m_Picture->SetFillAmount(m_Phase);
    const PieceCardLabel label = PieceCardLabelAt(m_Shown->key, m_Phase);
    m_PieceLabel->SetText(label.text);
    auto* element = m_PieceLabel->Node().GetComponent<UiElement>();
    const auto* picture = m_Picture->Node().GetComponent<UiElement>();
    // Card units become layout units through half the picture's height: at a height of 200, a
    // wall's label at -0.35 gets an offset of -35.
    if (element != nullptr && picture != nullptr)
        element->m_Rect.offset = label.at * (picture->m_Rect.size.y * 0.5f);
}

void PieceIntroUI::OnLevelChange(Level& level) {
    // Kept for Close, which searches the same level again, so the level has to live until the next
    // change or the last card's closing.
    m_Level = &level;
    ShowNextUnseen();
}

void PieceIntroUI::Close() {
    if (m_Shown == nullptr) return;
    // Marked before the search, or ShowNextUnseen would find the same kind again and the card
    // would never go away.
    PlayerProgression::Instance->MarkPieceIntroSeen(m_Shown->key);
    ShowNextUnseen();
}

void PieceIntroUI::ShowNextUnseen() {
    // Cleared first, so that finding nothing unseen, or having no level, hides the panel at the
    // end.
    m_Shown = nullptr;
    if (m_Level != nullptr)
        for (const PieceKind* kind : PieceKindsIn(*m_Level))
            if (!PlayerProgression::Instance->HasSeenPieceIntro(kind->key)) {
                m_Shown = kind;
                break;
            }
    if (m_Shown != nullptr) {
        m_Text->SetText(m_Shown->line);
        m_Picture->SetSprite(GetScene().Get<AssetLibrary>().FindSprite(m_Shown->picture));
        m_Phase = ReducedMotion::IsOn() ? PieceCardMotion::kStill : 0.0f;
        // Applied before the panel is shown, so that it doesn't open with the last card's label
        // and phase.
        ShowPhase();
    }
    m_Panel->SetActive(m_Shown != nullptr);
}

} // namespace brimful
