/*
 * Sorts components by their dynamic type into what they draw and how they style their node. Of
 * searches an open-addressed table by the address of the type's type_info; on a miss it asks
 * Learn, which runs the type tests, and keeps the answer while there is room. Entries are not
 * removed, so a search may stop at the first empty slot.
 */
#include "platform/gl/ComponentRoles.h"

#include <cstdint>

#include "platform/physics/Body3D.h"
#include "platform/render/DisplayPose.h"
#include "platform/render/MeshView.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/PolylineView.h"
#include "platform/render/SplineCurve.h"
#include "platform/render/SpriteView.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiImage.h"

namespace brimful {

namespace {
// The exact type: every drawn type is a leaf of the component tree.
template <class T> bool Is(const Component& c) {
    return typeid(c) == typeid(T);
}
} // namespace

ComponentRoles::Role ComponentRoles::Of(const Component& c) {
    const std::type_info* type = &typeid(c);
    // The low bits of an address are its alignment and carry nothing.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
    // Bits 40 to 47 of the product pick one of the 256 slots; the mask wraps correctly because
    // kSlots is a power of two.
    std::size_t i = static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 40) & (kSlots - 1);
    for (;; i = (i + 1) & (kSlots - 1)) {
        Slot& slot = m_Slots[i];
        if (slot.type == type) return slot.role;
        if (slot.type != nullptr) continue;
        const Role role = Learn(c);
        // Kept at most three quarters full, so a search always meets an empty slot.
        if ((m_Used + 1) * 4 <= kSlots * 3) {
            // The last entry kept is the 192nd (192 * 4 = 768 = 256 * 3).
            slot = {type, role};
            ++m_Used;
        }
        return role;
    }
}

ComponentRoles::Role ComponentRoles::Learn(const Component& c) {
    Role role;
    if (Is<MeshView>(c))
        role.draws = Draws::Mesh;
    else if (Is<SpriteView>(c))
        role.draws = Draws::Sprite;
    else if (Is<SplineMesh>(c))
        role.draws = Draws::Spline;
    else if (Is<PolylineView>(c))
        role.draws = Draws::Polyline;
    else if (Is<ParticleEffect>(c))
        role.draws = Draws::Particles;
    else if (Is<TextLabel>(c))
        role.draws = Draws::Text;
    else if (Is<UiImage>(c))
        role.draws = Draws::Image;
    else if (Is<SliderControl>(c))
        role.draws = Draws::Slider;
    else if (Is<Body3D>(c))
        role.draws = Draws::RagdollPart;

    // A second chain, so one component can have both roles. Buttons are tested before elements:
    // the frame builder uses a button as an element too, and the wider test first would hide its
    // pressed state.
    if (Is<OpacityGroup>(c))
        role.styles = Styles::Opacity;
    else if (Is<DisplayPose>(c))
        role.styles = Styles::Display;
    else if (Is<HighlightFx>(c))
        role.styles = Styles::Highlight;
    else if (dynamic_cast<const UiButton*>(&c) != nullptr)
        role.styles = Styles::Button;
    else if (dynamic_cast<const UiElement*>(&c) != nullptr)
        role.styles = Styles::Element;
    return role;
}

} // namespace brimful
