#pragma once

namespace brimful {

// A result panel's fade state; the panels use only Idle and Show.
enum class FadeType { Idle = 0, Show = 1, Hide = 2 };

} // namespace brimful
