#pragma once

#include <array>
#include <cstdint>
#include <typeinfo>

namespace brimful {

class Component;

// What the frame builder needs to know of a component: what it draws, and what it says about how
// its node is drawn. Learned once per type (a type test and two casts) and then found by the type
// alone, so a frame of thousands of balls asks no cast of any of their components.
class ComponentRoles {
public:
    enum class Draws : std::uint8_t {
        Nothing,
        Mesh,
        Sprite,
        Spline,
        Polyline,
        Particles,
        Text,
        Image,
        Slider,
        RagdollPart
    };
    enum class Styles : std::uint8_t { Nothing, Opacity, Display, Highlight, Element, Button };
    struct Role {
        Draws draws = Draws::Nothing;
        Styles styles = Styles::Nothing;
    };

    Role Of(const Component& c);

private:
    static Role Learn(const Component& c);

    // Open addressing by the type's address; a type beyond the room is learned again each time.
    static constexpr std::size_t kSlots = 256;
    struct Slot {
        const std::type_info* type = nullptr;
        Role role;
    };
    std::array<Slot, kSlots> m_Slots{};
    std::size_t m_Used = 0;
};

} // namespace brimful
